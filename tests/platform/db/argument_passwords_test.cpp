// The passwords overwritten in the memory the kernel shows as the process's
// arguments: each argument that holds one reads as the messages show it,
// takes exactly its old room, and every other byte stays as it was.
#include "platform/db/argument_passwords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace korva::db {
namespace {

// Arguments laid out as the kernel lays them out for a new program: one
// block of NUL-ended texts, argv pointing into it, a byte after the block
// that must stay untouched.
class ArgumentBlock {
public:
    explicit ArgumentBlock(const std::vector<std::string>& arguments) {
        for (const std::string& a : arguments) block_.insert(block_.end(), a.c_str(), a.c_str() + a.size() + 1);
        block_.push_back(kGuard);
        std::size_t at = 0;
        for (const std::string& a : arguments) {
            argv_.push_back(block_.data() + at);
            at += a.size() + 1;
        }
        argv_.push_back(nullptr);
    }
    int argc() const { return int(argv_.size()) - 1; }
    char** argv() { return argv_.data(); }
    std::string argument(int i) const { return argv_[i]; }
    // The block without its guard, as /proc/PID/cmdline gives it.
    std::string cmdline() const { return std::string(block_.begin(), block_.end() - 1); }
    bool guardKept() const { return block_.back() == kGuard; }

private:
    static constexpr char kGuard = '#';
    std::vector<char> block_;
    std::vector<char*> argv_;
};

TEST(ArgumentPasswords, EveryPasswordIsOverwrittenInPlaceAndTheRestKept) {
    const struct {
        const char* name;
        std::string argument;
        std::string visible;
        std::string password; // found nowhere in the block afterwards
    } cases[] = {
        {"URI user:password", "postgresql://maria:Secret1@db.plant/korva", "postgresql://maria:***@db.plant/korva",
         "Secret1"},
        {"password word", "host=db.plant password=Secret1 dbname=korva", "host=db.plant password=*** dbname=korva",
         "Secret1"},
        {"quoted password word", "host=db.plant password='Sec ret\\'1' user=maria",
         "host=db.plant password=*** user=maria", "Sec ret"},
        {"URI query password", "postgresql://maria@db.plant/korva?sslmode=require&password=Secret1",
         "postgresql://maria@db.plant/korva?sslmode=require&password=***", "Secret1"},
        {"percent-encoded password", "postgresql://maria:Sec%72et1@db.plant/korva",
         "postgresql://maria:***@db.plant/korva", "Sec%72et1"},
        {"password of other letters", "host=db.plant password=Señha1", "host=db.plant password=***", "Señha1"},
        {"--db=VALUE", "--db=postgresql://maria:Secret1@db.plant/korva", "--db=postgresql://maria:***@db.plant/korva",
         "Secret1"},
        // The value alone is the URI libpq reads to its end, space and all.
        {"--db=VALUE, query password with a space", "--db=postgresql://db.plant/korva?password=Sec ret1",
         "--db=postgresql://db.plant/korva?password=***", "ret1"},
        {"-db=VALUE", "-db=host=db.plant password=Secret1", "-db=host=db.plant password=***", "Secret1"},
        // Three stars need more room than two characters: the end is cut.
        {"password shorter than the stars", "host=h password=ab port=5", "host=h password=*** port=", "password=ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArgumentBlock block({"r201", "--company", "1", c.argument, "--format", "csv"});
        const std::string before = block.cmdline();
        hidePasswordsInArguments(block.argc(), block.argv());
        EXPECT_EQ(block.argument(3), c.visible);
        const std::string after = block.cmdline();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.find(c.password), std::string::npos) << after;
        // The room the stars leave is NUL bytes; every other argument is as it was.
        const std::size_t at = before.find(c.argument);
        EXPECT_EQ(after.substr(at + c.visible.size(), c.argument.size() - c.visible.size()),
                  std::string(c.argument.size() - c.visible.size(), '\0'));
        EXPECT_EQ(after.substr(0, at), before.substr(0, at));
        EXPECT_EQ(after.substr(at + c.argument.size()), before.substr(at + c.argument.size()));
        EXPECT_TRUE(block.guardKept());
    }
}

TEST(ArgumentPasswords, ArgumentsWithoutAPasswordKeepEveryByte) {
    const std::vector<std::string> arguments = {"korva-host",
                                                "--db",
                                                "host=db.plant dbname=korva user=maria",
                                                "--db=postgresql://maria@db.plant/korva",
                                                "/srv/korva/demo-db",
                                                "--company=2",
                                                "bytes \xff\xfe not UTF-8",
                                                "--db"};
    ArgumentBlock block(arguments);
    const std::string before = block.cmdline();
    hidePasswordsInArguments(block.argc(), block.argv());
    EXPECT_EQ(block.cmdline(), before);
    EXPECT_TRUE(block.guardKept());
}

TEST(ArgumentPasswords, TheProgramsCopyKeepsThePasswordsTheOriginalsLose) {
    ArgumentBlock block({"r201", "--db", "host=db.plant password=Secret1", "--db=postgresql://maria:Other2@h/k"});
    ProgramArguments copy(block.argc(), block.argv());
    EXPECT_EQ(block.argument(2), "host=db.plant password=***");
    EXPECT_EQ(block.argument(3), "--db=postgresql://maria:***@h/k");
    ASSERT_EQ(copy.count(), 4);
    EXPECT_STREQ(copy.values()[0], "r201");
    EXPECT_STREQ(copy.values()[1], "--db");
    EXPECT_STREQ(copy.values()[2], "host=db.plant password=Secret1");
    EXPECT_STREQ(copy.values()[3], "--db=postgresql://maria:Other2@h/k");
    EXPECT_EQ(copy.values()[4], nullptr);
}

} // namespace
} // namespace korva::db
