/*
 * Runs a program without root's powers: as root it goes through setpriv as uid and gid 65534 with
 * no extra groups, otherwise it runs directly as the current user.
 */
#include "unprivileged_run.h"

#include <QProcessEnvironment>

#include <unistd.h>

namespace korva::test {

namespace {

const QStringList kAsNobody = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups")};

} // namespace

bool runningAsRoot() { return ::geteuid() == 0; }

ProgramRun runWithoutPrivileges(const QString& program, const QStringList& arguments, const QString& home) {
    if (!runningAsRoot()) return runProgram(program, arguments);
    return runProgram(QStringLiteral("setpriv"), kAsNobody + QStringList{program} + arguments, [&](QProcess& p) {
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        // Both point at `home`, so the program keeps its home and cache files there.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home);
        p.setProcessEnvironment(env);
    });
}

QString unprivilegedRunUnavailable() {
    if (!runningAsRoot()) return {};
    // A trial run of /bin/true tells whether setpriv can switch user here, and its error output
    // becomes the reason.
    const ProgramRun run = runProgram(QStringLiteral("setpriv"), kAsNobody + QStringList{QStringLiteral("/bin/true")});
    return run.status == 0 ? QString() : QStringLiteral("setpriv cannot become nobody: ") + run.err.trimmed();
}

} // namespace korva::test
