/*
 * Runs a program to completion in a child process and returns its exit status and both output
 * streams.
 */
#include "program_run.h"

#include <QProcessEnvironment>

namespace korva::test {

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::function<void(QProcess&)>& setUp) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(arguments);
    if (setUp) setUp(p);
    p.start();
    // After the timeout the child is killed and reaped; the result has status -1, no output and a
    // message naming the program in err.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("%1 did not finish").arg(program)};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace korva::test
