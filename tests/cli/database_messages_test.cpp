// What the batch tool and the host say when an embedded database file is
// damaged or locked, when the disk is full as a database is made, and when a
// connection string carries a password: each case runs the real program and
// checks its exit status and first message line. A file's message names the
// file wherever the run meets it (opening, a statement, a routine of the
// schema); a password never appears on standard output or standard error.
#include "damaged_pages.h"
#include "database_lock.h"
#include "fifo_opening.h"
#include "mounted_tmpfs.h"
#include "r201_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace korva::test;

namespace {

const QStringList kSchemaFiles = {QStringLiteral("korva.sqlite"),     QStringLiteral("korva_fis.sqlite"),
                                  QStringLiteral("korva_ven.sqlite"), QStringLiteral("korva_pcp.sqlite"),
                                  QStringLiteral("korva_mat.sqlite"), QStringLiteral("korva_pec.sqlite")};

void offscreenIn(QProcess& p, const QString& runtimeDir) {
    QProcessEnvironment env = p.processEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir); // private, as a desktop session's is
    p.setProcessEnvironment(env);
}

// A receiving order of company 1 that names a livestock producer: with it the
// run reads korva_pec.sqlite too, which it reads for nothing else.
QString receivingOrderWithProducer(const QString& db) {
    const ProgramRun run =
        runProgram(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sqlite3, sys\n"
                                   "c = sqlite3.connect(sys.argv[1])\n"
                                   "print(c.execute('select min(id_recepcao_produto) from recepcao_produto "
                                   "where codigo_empresa = 1 and id_pecuarista is not null').fetchone()[0])\n"),
                    db + QStringLiteral("/korva_ven.sqlite")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QString::fromUtf8(run.out).trimmed();
}

class DatabaseMessages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A fresh copy of the demo database for one case.
    QString freshDatabase() {
        const QString caseDir = dir_.filePath(QStringLiteral("case%1").arg(++cases_));
        return copyDemoDatabase(caseDir);
    }
    // The report on `db`, written to `output`, reading `file` among the others.
    QStringList reportOn(const QString& db, const QString& output, const QString& file) const {
        QStringList a = reportArguments(db, QStringLiteral("csv"), output);
        a << QStringLiteral("--lock-timeout") << QStringLiteral("0.2");
        if (file.endsWith(QLatin1String("/korva_pec.sqlite")))
            a << QStringLiteral("--receiving-order") << receivingOrderWithProducer(db);
        return a;
    }
    ProgramRun runHost(const QStringList& arguments) const {
        return runProgram(QStringLiteral(KORVA_HOST_PROGRAM), arguments,
                          [&](QProcess& p) { offscreenIn(p, dir_.path()); });
    }

    QTemporaryDir dir_;
    int cases_ = 0;
};

QString lockedLine(const QString& program, const QString& file, const char* waited) {
    return QStringLiteral("%1: The database file '%2' is locked by another program; waited %3 for it to be released "
                          "(database is locked)")
        .arg(program, file, QString::fromLatin1(waited));
}

TEST_F(DatabaseMessages, ADamagedFileIsNamedWhicheverStatementMeetsIt) {
    // korva.sqlite is first read by the company check, through a routine of
    // the schema; the others by the report's own statements.
    for (const QString& name : kSchemaFiles) {
        SCOPED_TRACE(name.toStdString());
        const QString db = freshDatabase();
        const QString file = db + u'/' + name;
        damagePages(file);
        const ProgramRun run = runR201(reportOn(db, db + QStringLiteral("/../r.csv"), file));
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_EQ(run.firstErrorLine(),
                  QStringLiteral("r201 report: The database file '%1' is damaged (database disk image is malformed); "
                                 "check it with: sqlite3 %1 'PRAGMA integrity_check'")
                      .arg(file))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(db + QStringLiteral("/../r.csv"))) << "output left behind";
    }
}

TEST_F(DatabaseMessages, ALockedFileIsNamedWhenOpenedAndWhenAStatementMeetsIt) {
    // Locked before the run: opening the file meets the lock. Locked once the
    // run has opened every file and waits for its output FIFO to be read:
    // the company check or a statement of the report meets it.
    for (const QString& name : kSchemaFiles) {
        for (const bool afterOpening : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (afterOpening ? " locked after opening" : " locked before the run"));
            const QString db = freshDatabase();
            const QString file = db + u'/' + name;
            const QString fifo = db + QStringLiteral("/../r.csv");
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            std::optional<DatabaseLock> lock;
            if (!afterOpening) lock.emplace(file, "EXCLUSIVE");

            QProcess r201;
            r201.setProgram(QStringLiteral(R201_PROGRAM));
            r201.setArguments(reportOn(db, fifo, file));
            offscreenIn(r201, dir_.path());
            r201.start();
            ASSERT_TRUE(r201.waitForStarted());
            if (afterOpening) {
                ASSERT_TRUE(waitUntilOpeningFifo(r201.processId())) << r201.readAllStandardError().toStdString();
                lock.emplace(file, "EXCLUSIVE");
            }
            ASSERT_TRUE(lock->held());
            QProcess reader; // reads the FIFO to its end once the lock is held, so the run goes on
            reader.setStandardOutputFile(QProcess::nullDevice());
            reader.start(QStringLiteral("cat"), {fifo});
            ASSERT_TRUE(r201.waitForFinished(120000));
            // A run that ended before opening its output leaves the reader waiting for a writer.
            reader.kill();
            reader.waitForFinished();
            const QString err = QString::fromUtf8(r201.readAllStandardError());
            EXPECT_EQ(r201.exitCode(), 1) << err.toStdString();
            EXPECT_EQ(err.section(u'\n', 0, 0), lockedLine(QStringLiteral("r201 report"), file, "0.2 s"))
                << err.toStdString();
        }
    }
}

TEST_F(DatabaseMessages, AnotherProgramWritingTheDatabaseDoesNotStopTheHost) {
    // Another program writes korva.sqlite: the host reads (the company check
    // passes) and writes its session rows, which belong to its own connection
    // and need no lock on the file, and goes on to load its module (absent here).
    const QString db = freshDatabase();
    const DatabaseLock lock(db + QStringLiteral("/korva.sqlite"), "IMMEDIATE");
    ASSERT_TRUE(lock.held());
    const ProgramRun run = runHost({QStringLiteral("--db"), db, QStringLiteral("--user"), QStringLiteral("planta"),
                                    QStringLiteral("--module"), dir_.filePath(QStringLiteral("never-loaded.so"))});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.firstErrorLine().startsWith(QStringLiteral("korva-host: Cannot load the module")))
        << run.err.toStdString();
}

TEST_F(DatabaseMessages, MakingADatabaseOnAFullDiskSaysSoAndLeavesNothingBehind) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; this run is not root";
    struct Case {
        const char* name;
        const char* command;
        const char* options;
        qint64 room;        // bytes left free; -1 leaves the file system as mounted
        bool directoryMade; // the database directory exists (empty) before the run
    } cases[] = {
        {"no room at all", "init-db", "size=1m", 0, false},
        {"room for the first files only", "init-db", "size=1m", 64 * 1024LL, false},
        {"room for all files but the last", "init-db", "size=1m", 120 * 1024LL, false},
        {"into an existing empty directory", "init-db", "size=1m", 64 * 1024LL, true},
        {"no more files can be made", "init-db", "nr_inodes=5", -1, false},
        {"no room for the demo data", "demo-db", "size=1m", 256 * 1024LL, false},
    };
    // %1 the command, %2 the database directory
    const QString fullDisk =
        QStringLiteral("^r201 %1: Cannot (create the database file '%2/korva\\w*\\.sqlite'|write the "
                       "demo data into the database files in '%2'): the disk is full \\(No space "
                       "left on device\\)$");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fs = dir_.filePath(QStringLiteral("fs%1").arg(++cases_));
        ASSERT_TRUE(QDir().mkpath(fs));
        const MountedTmpfs tmpfs(fs, c.options);
        ASSERT_TRUE(tmpfs.mounted()) << tmpfs.reason().toStdString();
        const QString target = fs + QStringLiteral("/new-db");
        if (c.directoryMade) { ASSERT_TRUE(QDir().mkdir(target)); }
        if (c.room >= 0) { ASSERT_TRUE(tmpfs.leaveRoom(c.room)); }
        const QByteArray before = treeDigest(fs);
        const ProgramRun run = runR201({QString::fromLatin1(c.command), target});
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        const QRegularExpression expected(
            fullDisk.arg(QString::fromLatin1(c.command), QRegularExpression::escape(target)));
        EXPECT_TRUE(expected.match(run.firstErrorLine()).hasMatch()) << run.err.toStdString();
        EXPECT_EQ(treeDigest(fs), before)
            << "a half-made database was left: "
            << QDir(fs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
    }
}

TEST_F(DatabaseMessages, APasswordIsNeverShownWhateverTextItCameIn) {
    // Nothing listens on port 1 of this machine: a connection string that is
    // taken for one fails there, and says so.
    const QString refused =
        QStringLiteral("Cannot connect to the database server: connection to server at \"127.0.0.1\", port 1 failed: "
                       "Connection refused");
    const QString typo = QStringLiteral("postgresq://maria:Secret1@host/db");
    struct Case {
        const char* name;
        bool host; // korva-host speaks, else r201
        QStringList arguments;
        int status;
        QString firstLine; // the start of the first line of standard error
    } cases[] = {
        {"scheme in other case",
         false,
         {"--db", "Postgresql://maria:Secret1@127.0.0.1:1/db"},
         1,
         "r201 report: " + refused},
        {"scheme in capitals",
         false,
         {"--db", "POSTGRES://maria:Secret1@127.0.0.1:1/db"},
         1,
         "r201 report: " + refused},
        {"password in the query",
         false,
         {"--db", "postgresql://maria@127.0.0.1:1/db?sslmode=disable&password=Secret1"},
         1,
         "r201 report: " + refused},
        {"percent-encoded name in the query",
         false,
         {"--db", "postgresql://maria@127.0.0.1:1/db?pass%77ord=Secret1"},
         1,
         "r201 report: " + refused},
        {"quoted password with a space",
         false,
         {"--db", "host=127.0.0.1 port=1 user=maria password='Secret1 x'"},
         1,
         "r201 report: " + refused},
        {"a bad value libpq echoes",
         false,
         {"--db", "postgresql://maria:Secret1%zz@127.0.0.1:1/db"},
         1,
         R"(r201 report: Cannot connect to the database server: invalid percent-encoded token: "***")"},
        {"a URI libpq echoes whole",
         false,
         {"--db", "postgresql://maria@[::1/db?password=Secret1"},
         1,
         R"(r201 report: Cannot connect to the database server: end of string reached when looking for matching "]" )"
         R"(in IPv6 host address in URI: "postgresql://maria@[::1/db?password=***")"},
        {"mistyped scheme taken for a directory",
         false,
         {"--db", typo},
         1,
         "r201 report: The database directory 'postgresq://maria:***@host/db' does not exist"},
        {"connection string as a stray argument",
         false,
         {"report", "Postgresql://maria:Secret1@host/db"},
         2,
         "r201 report: "},
        {"init-db on a server",
         false,
         {"init-db", "Postgresql://maria:Secret1@127.0.0.1:1/db"},
         1,
         "r201 init-db: " + refused},
        {"init-db with a mistyped scheme", false, {"init-db", typo}, 1, "r201 init-db: Cannot create "},
        {"demo-db on a server",
         false,
         {"demo-db", "Postgresql://maria:Secret1@127.0.0.1:1/db"},
         1,
         "r201 demo-db: " + refused},
        {"host, scheme in other case",
         true,
         {"--db", "Postgresql://maria:Secret1@127.0.0.1:1/db"},
         1,
         "korva-host: " + refused},
        {"host, a bad value libpq echoes",
         true,
         {"--db", "postgresql://maria:Secret1%zz@127.0.0.1:1/db"},
         1,
         R"(korva-host: Cannot connect to the database server: invalid percent-encoded token: "***")"},
        {"host, mistyped scheme",
         true,
         {"--db", typo},
         1,
         "korva-host: 'postgresq://maria:***@host/db' is neither a database directory nor a server connection string"},
    };
    const QString workDir = dir_.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(workDir));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = c.arguments;
        if (!c.host && arguments.first() == QLatin1String("--db"))
            arguments = reportArguments(arguments.at(1), QStringLiteral("csv"), workDir + QStringLiteral("/r.csv"));
        const auto inWorkDir = [&](QProcess& p) {
            p.setWorkingDirectory(workDir);
            offscreenIn(p, dir_.path());
        };
        const ProgramRun run = runProgram(c.host ? QStringLiteral(KORVA_HOST_PROGRAM) : QStringLiteral(R201_PROGRAM),
                                          arguments, inWorkDir);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.firstErrorLine().startsWith(c.firstLine)) << run.err.toStdString();
        for (const QString& stream : {run.err, QString::fromUtf8(run.out)})
            EXPECT_FALSE(stream.contains(QStringLiteral("Secret1"))) << stream.toStdString();
        EXPECT_EQ(QDir(workDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' '), QString())
            << "a connection string was taken for a directory to make, or output was left";
    }
}

} // namespace
