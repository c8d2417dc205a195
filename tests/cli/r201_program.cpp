#include "r201_program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("%1 did not finish").arg(program)};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

ProgramRun runR201(const QStringList& arguments, const std::function<void(QProcess&)>& setUp) {
    return runProgram(QStringLiteral(R201_PROGRAM), arguments, setUp);
}

bool runningAsRoot() { return ::geteuid() == 0; }

ProgramRun runR201WithoutPrivileges(const QStringList& arguments, const QString& home) {
    if (!runningAsRoot()) return runR201(arguments);
    return runProgram(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral(R201_PROGRAM)} +
                          arguments,
                      [&](QProcess& p) {
                          QProcessEnvironment env = p.processEnvironment();
                          env.insert(QStringLiteral("HOME"), home);
                          env.insert(QStringLiteral("XDG_CACHE_HOME"), home);
                          p.setProcessEnvironment(env);
                      });
}

QString copyDemoDatabase(const QString& dir) {
    const QString copy = QDir(dir).filePath(QStringLiteral("demo"));
    QDir().mkpath(copy);
    const QDir source(QStringLiteral(CLI_DEMO_DB));
    const QStringList files = source.entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    EXPECT_EQ(files.size(), 6) << "the demo database of the build is missing: " << CLI_DEMO_DB;
    for (const QString& file : files)
        EXPECT_TRUE(QFile::copy(source.filePath(file), QDir(copy).filePath(file))) << file.toStdString();
    return copy;
}

QStringList reportArguments(const QString& database, const QString& format, const QString& output) {
    return {QStringLiteral("--db"),        database,
            QStringLiteral("--user"),      QStringLiteral("planta"),
            QStringLiteral("--company"),   QStringLiteral("1"),
            QStringLiteral("--from"),      QStringLiteral("2024-03-30"),
            QStringLiteral("--to"),        QStringLiteral("2024-06-28"),
            QStringLiteral("--base-date"), QStringLiteral("2024-06-28"),
            QStringLiteral("--format"),    format,
            QStringLiteral("--output"),    output};
}

QByteArray treeDigest(const QString& dir) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << it.next();
    names.sort();
    for (const QString& name : names) {
        struct stat st {};
        ::lstat(QFile::encodeName(name).constData(), &st);
        hash.addData(QFile::encodeName(name) + '\0' + QByteArray::number(st.st_mode) + '\0' +
                     QByteArray::number(quint64(st.st_rdev)) + '\0');
        if (S_ISREG(st.st_mode)) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
        }
    }
    return hash.result().toHex();
}

} // namespace korva::test
