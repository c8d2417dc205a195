/*
 * Helpers shared by the tests that run the batch tool as its own process: `runR201` and
 * `runR201WithoutPrivileges` pass the program path fixed at build time to the generic runners,
 * `copyDemoDatabase` gives each test a private copy of the demo database, and `reportArguments`
 * builds one fixed report command line against that copy. `treeDigest` fingerprints a whole
 * directory tree, so a test can compare the tree before and after a run.
 */
#include "r201_program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace korva::test {

ProgramRun runR201(const QStringList& arguments, const std::function<void(QProcess&)>& setUp) {
    return runProgram(QStringLiteral(R201_PROGRAM), arguments, setUp);
}

ProgramRun runR201WithoutPrivileges(const QStringList& arguments, const QString& home) {
    return runWithoutPrivileges(QStringLiteral(R201_PROGRAM), arguments, home);
}

QString copyDemoDatabase(const QString& dir) {
    QString copy = QDir(dir).filePath(QStringLiteral("demo"));
    QDir().mkpath(copy);
    const QDir source(QStringLiteral(CLI_DEMO_DB));
    const QStringList files = source.entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only return from a void
    // function; on failure the test goes on and still gets the directory back, holding whatever
    // was copied.
    EXPECT_EQ(files.size(), 6) << "the demo database of the build is missing: " << CLI_DEMO_DB;
    // QFile::copy returns false when the target already exists, so calling this twice with the
    // same `dir` fails here.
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
    // Hidden and system entries are included, so dotfiles, sockets and fifos left behind also
    // change the digest.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << it.next();
    // Sorting makes the digest independent of the order in which QDirIterator happens to list
    // entries.
    names.sort();
    for (const QString& name : names) {
        struct stat st {};
        ::lstat(QFile::encodeName(name).constData(), &st);
        // The NUL separators keep name, mode and device number from running together; `st_rdev`
        // tells device nodes apart, which have no contents to hash.
        hash.addData(QFile::encodeName(name) + '\0' + QByteArray::number(st.st_mode) + '\0' +
                     QByteArray::number(quint64(st.st_rdev)) + '\0');
        // Only regular files add their bytes, so directories, links and special files count by
        // name, mode and device alone.
        if (S_ISREG(st.st_mode)) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
        }
    }
    return hash.result().toHex();
}

} // namespace korva::test
