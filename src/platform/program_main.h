#pragma once

#include <QString>

#include <cstdio>
#include <functional>

namespace korva {

// Runs a program's body and gives its exit status. Every failure that
// escapes it (the project's exceptions, any standard exception, anything
// else thrown) is written to `errors` as "<program>: <message>" and ends
// with status 1, so no program stops without saying why. `shown`, when
// given, turns each message into the text written (a program hides the
// passwords of its arguments with it).
int runProgram(const char* program, const std::function<int()>& body, std::FILE* errors = stderr,
               const std::function<QString(const QString&)>& shown = {}) noexcept;

} // namespace korva
