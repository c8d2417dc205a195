#pragma once

#include <string>
#include <vector>

// Passwords kept out of the process's visible arguments. The kernel shows
// `ps` and /proc/PID/cmdline the memory the program's argv points into, so
// a password given in a connection string is overwritten there, while the
// program reads and connects with a copy of its own.
namespace korva::db {

// Overwrites in place, in argv[1] to argv[argc - 1], every password of a
// connection string an argument holds, whole ("--db" "VALUE", a positional
// DIR) or as the value of "--name=VALUE" or "-name=VALUE" (read as a text of
// its own, so that a URI there runs to its end as libpq reads it). Each such
// argument then reads as hidePasswords shows it ("password=***",
// "maria:***@host"), padded with NUL bytes to its old length; where the
// stars take more room than the password had (one of one or two
// characters), the text is cut at its end instead. An argument without a
// password keeps every byte. The argument count and argv[0] do not change.
void hidePasswordsInArguments(int argc, char** argv);

// The program's own copy of its arguments, with the passwords, taken before
// the constructor hides them in the originals: what the program parses,
// connects with and hands to QCoreApplication (which keeps argc and argv for
// its lifetime, reads arguments() from them and drops its own options from
// them). Make it first thing in main, before anything slow runs.
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int& count() { return count_; }
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_; // into texts_, ended by a null pointer as argv is
    int count_;
};

} // namespace korva::db
