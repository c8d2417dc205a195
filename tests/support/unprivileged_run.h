#pragma once

#include "program_run.h"

// A program run as a user who is refused what root is not.
namespace korva::test {

bool runningAsRoot();

// `program` under such a user: as root through setpriv as "nobody" (uid and
// gid 65534, `home` its home and cache), else as the user running the tests.
ProgramRun runWithoutPrivileges(const QString& program, const QStringList& arguments, const QString& home);

// Why a run as root cannot become "nobody" here, or empty when it can (or
// when the tests do not run as root).
QString unprivilegedRunUnavailable();

} // namespace korva::test
