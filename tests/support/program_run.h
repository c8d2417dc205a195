#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// A program run as a separate process, as a script or a scheduler runs it.
namespace korva::test {

struct ProgramRun {
    int status = -1; // the exit status; -1 when the program crashed or hung
    QByteArray out;
    QString err;
    QString firstErrorLine() const { return err.section(u'\n', 0, 0); }
};

// Runs `program` in the C locale. `setUp` may redirect its streams or change
// the child before it starts. A run that does not end in 120 s is killed.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const std::function<void(QProcess&)>& setUp = {});

} // namespace korva::test
