// Every failure that escapes a program's body ends it with a message and status 1.
#include "platform/exception.h"
#include "platform/program_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace korva {
namespace {

struct Outcome {
    int status;
    std::string errors;
};

Outcome run(const std::function<int()>& body) {
    std::FILE* errors = std::tmpfile();
    const int status = runProgram("prog", body, errors);
    std::rewind(errors);
    std::string text;
    for (int c; (c = std::fgetc(errors)) != EOF;) text += static_cast<char>(c);
    std::fclose(errors);
    return {status, text};
}

TEST(RunProgram, EveryFailureEndsWithAMessageAndStatusOne) {
    const struct {
        const char* what;
        std::function<int()> body;
        const char* message;
    } cases[] = {
        {"project exception", []() -> int { throw Exception(QStringLiteral("Arquivo inválido")); },
         "prog: Arquivo inválido\n"},
        {"standard exception", []() -> int { throw std::runtime_error("disk gone"); }, "prog: disk gone\n"},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, "prog: out of memory\n"},
        {"anything else", []() -> int { throw 42; }, "prog: stopped by an unexpected error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = run(c.body);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.errors, c.message);
    }
}

TEST(RunProgram, EveryMessageGoesThroughTheProgramsFilter) {
    const auto shown = [](const QString& message) {
        return QString(message).replace(QStringLiteral("Secret1"), QStringLiteral("***"));
    };
    for (const std::function<int()>& body :
         {std::function<int()>([]() -> int { throw Exception(QStringLiteral("no Secret1")); }),
          std::function<int()>([]() -> int { throw std::runtime_error("no Secret1"); })}) {
        std::FILE* errors = std::tmpfile();
        EXPECT_EQ(runProgram("prog", body, errors, shown), 1);
        std::rewind(errors);
        char line[64] = {};
        EXPECT_STREQ(std::fgets(line, sizeof line, errors), "prog: no ***\n");
        std::fclose(errors);
    }
}

TEST(RunProgram, ABodyThatEndsGivesItsOwnStatusSilently) {
    for (int status : {0, 2, 7}) {
        const Outcome o = run([status] { return status; });
        EXPECT_EQ(o.status, status);
        EXPECT_EQ(o.errors, "");
    }
}

} // namespace
} // namespace korva
