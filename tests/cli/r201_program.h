#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The batch tool run as a separate program, as a script or a scheduler runs it.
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
ProgramRun runR201(const QStringList& arguments, const std::function<void(QProcess&)>& setUp = {});

bool runningAsRoot();
// The program under a user who is refused what root is not: as root through
// setpriv as "nobody" (uid and gid 65534, `home` its home and cache), else as
// the user running the tests.
ProgramRun runR201WithoutPrivileges(const QStringList& arguments, const QString& home);

// A copy of the demo database made once at build time (granted to the user
// "planta"), in `dir`/demo. Returns the copy's directory.
QString copyDemoDatabase(const QString& dir);

// The report's arguments on the demo database for the first quarter of the demo.
QStringList reportArguments(const QString& database, const QString& format, const QString& output);

// A digest of every file under `dir`: names, types and contents. Two equal
// digests mean nothing was changed, replaced or left behind.
QByteArray treeDigest(const QString& dir);

} // namespace korva::test
