#pragma once

#include <QString>

#include <exception>
#include <string>

namespace korva {

// Root of every exception the module raises. The message is the text a person
// reads; what() gives the same text in UTF-8 for logs and for std::exception users.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The silent abort: a handler that has already told the user what went wrong
// ends early with it. The application's exception routing drops it unseen.
class EAbort : public Exception {
public:
    EAbort();
};

[[noreturn]] void Abort();

// A value that cannot be converted to the kind asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace korva
