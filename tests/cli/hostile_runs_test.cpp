// The batch tool run as a hostile but realistic user would: outputs that are
// devices, FIFOs, full file systems, closed streams or the database itself;
// arguments typed loosely; database files that are missing, locked, unreadable
// or broken. Every case checks the exit status and the first line of the
// message, that no device or database file changed type or content, and that
// no partial output is left.
#include "damaged_pages.h"
#include "database_lock.h"
#include "fifo_reader.h"
#include "mounted_tmpfs.h"
#include "r201_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace korva::test;

namespace {

// Lists every entry of the directory, hidden and system ones included so that FIFOs, device nodes
// and dot files count too, joined by single spaces; an empty string therefore means the directory
// holds nothing at all, which is how leftover output is detected.
QString onlyEntries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).join(u' ');
}

// Replaces the value of `option` in `args`, or adds the option.
void setOption(QStringList& args, const QString& option, const QString& value) {
    // Only the first occurrence of the option is looked at, and the element right after it is
    // taken to be its value and overwritten; when the option is absent, the pair goes on the end.
    const qsizetype at = args.indexOf(option);
    if (at >= 0)
        args[at + 1] = value;
    else
        args << option << value;
}

// Removes the first occurrence of the option together with the one element after it, its value;
// when the option is absent, nothing changes.
void dropOption(QStringList& args, const QString& option) {
    const qsizetype at = args.indexOf(option);
    if (at >= 0) args.remove(at, 2);
}

// A copy of the demo database and an empty output directory per test.
class HostileRuns : public ::testing::Test {
protected:
    // Each test works on its own copy, so a case that breaks or locks a database cannot affect
    // another test; the digest is taken before any run, so expectDatabaseUntouched compares
    // against the state the test started from.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = copyDemoDatabase(dir_.path());
        out_ = dir_.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(out_));
        dbDigest_ = treeDigest(db_);
    }
    // The good argument list for this test's database, which each case then edits with setOption,
    // dropOption or appended arguments.
    QStringList args(const QString& format, const QString& output) const {
        return reportArguments(db_, format, output);
    }
    void expectDatabaseUntouched() const { EXPECT_EQ(treeDigest(db_), dbDigest_) << "a database file changed"; }
    void expectNoOutput() const { EXPECT_EQ(onlyEntries(out_), QString()) << "output left behind"; }

    // Owns the whole temporary tree and removes it when the fixture is destroyed; db_ and out_
    // both lie inside it.
    QTemporaryDir dir_;
    QString db_;
    QString out_;
    QByteArray dbDigest_;
};

// Every case here is rejected while the arguments are read, so no case may leave output behind;
// the statuses in the table split bad values (1) from usage errors such as repeated, unknown or
// stray arguments (2).
TEST_F(HostileRuns, ArgumentsAreCheckedBeforeAnythingRuns) {
    struct Case {
        const char* name;
        QStringList set; // option, value pairs that replace or add to the good arguments
        QStringList add; // arguments appended as they stand
        int status;
        const char* firstLine;
    } cases[] = {
        {"rounded company",
         {"--company", "1.9999999999999999"},
         {},
         1,
         "--company: '1.9999999999999999' is not a company code (a whole number from 1 to 2147483647)"},
        {"company in exponent form", {"--company", "1e3"}, {}, 1, "--company: '1e3' is not a company code"},
        {"company nan", {"--company", "nan"}, {}, 1, "--company: 'nan' is not a company code"},
        {"company inf", {"--company", "inf"}, {}, 1, "--company: 'inf' is not a company code"},
        {"company beyond 32 bits", {"--company", "4294967297"}, {}, 1, "--company: '4294967297' is not a company code"},
        {"company zero", {"--company", "0"}, {}, 1, "--company: '0' is not a company code"},
        {"negative company", {"--company", "-1"}, {}, 1, "--company: '-1' is not a company code"},
        {"invalid product", {"--products", "1001,abc"}, {}, 1, "--products: 'abc' is not a product code"},
        {"empty SIF entry", {"--sif", "1234,,567"}, {}, 1, "--sif: entry 2 of '1234,,567' is empty"},
        {"repeated option", {}, {"--company", "2"}, 2, "--company is given more than once"},
        {"repeated switch", {}, {"--subtotals", "--subtotals"}, 2, "--subtotals is given more than once"},
        {"unknown option", {}, {"--bogus"}, 2, "Unknown option 'bogus'"},
        {"stray argument", {}, {"extra"}, 2, "Unexpected argument 'extra'"},
        {"empty database", {"--db", ""}, {}, 1, "--db needs a database directory; it was given empty"},
        {"empty user", {"--user", ""}, {}, 1, "--user needs a database user name"},
        {"impossible day", {"--base-date", "2024-02-30"}, {}, 1, "--base-date: '2024-02-30' is not a calendar date"},
        {"short date", {"--from", "2024-3-1"}, {}, 1, "--from: '2024-3-1' is not a date of the form YYYY-MM-DD"},
        {"unknown format", {"--format", "xml"}, {}, 1, "--format: 'xml' is not one of csv, json, pdf"},
        {"bad lock timeout", {"--lock-timeout", "soon"}, {}, 1, "--lock-timeout: 'soon' is not a number of seconds"},
    };
    // Each case starts again from fresh good arguments, so the changes one case makes never carry
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList a = args(QStringLiteral("csv"), out_ + QStringLiteral("/r.csv"));
        // Walks the set list two at a time; for {"--company", "1e3"}, i takes only the value 0,
        // and an unpaired last element would be ignored.
        for (qsizetype i = 0; i + 1 < c.set.size(); i += 2) setOption(a, c.set[i], c.set[i + 1]);
        // These are appended after the good arguments as they stand, so an option given here comes
        // in addition to any copy already present.
        a << c.add;
        const ProgramRun run = runR201(a);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // A containment check, not equality, so a prefix or further detail around the expected
        // words still passes.
        EXPECT_TRUE(run.firstErrorLine().contains(QString::fromUtf8(c.firstLine))) << run.err.toStdString();
        // An error message must not carry environment details such as a server name or a PATH=
        // setting.
        EXPECT_FALSE(run.err.contains(QStringLiteral("SERVER NAME")) || run.err.contains(QStringLiteral("PATH=")));
        // Checked inside the loop, so any output shows up under the trace of the case that wrote
        // it.
        expectNoOutput();
    }
    expectDatabaseUntouched();

    // With --output removed entirely, the run is a usage error (status 2), not a bad value (status
    // 1).
    QStringList missing = args(QStringLiteral("csv"), out_ + QStringLiteral("/r.csv"));
    dropOption(missing, QStringLiteral("--output"));
    const ProgramRun run = runR201(missing);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.firstErrorLine().contains(QStringLiteral("--output is required"))) << run.err.toStdString();

    const QString newDb = out_ + QStringLiteral("/new-db");
    // The demo-db command is held to the same rule for a repeated option; its message carries its
    // own "r201 demo-db:" prefix, and because newDb lies inside out_, expectNoOutput also shows
    // that no database directory was started.
    const ProgramRun twice = runR201({QStringLiteral("demo-db"), newDb, QStringLiteral("--seed"), QStringLiteral("1"),
                                      QStringLiteral("--seed"), QStringLiteral("2")});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.firstErrorLine(), QStringLiteral("r201 demo-db: --seed is given more than once"));
    expectNoOutput();
}

// A --from date after the end of the period is refused with status 3, and the message is expected
// exactly as written, with no "r201 report:" prefix in front of it.
TEST_F(HostileRuns, AWindowMessageIsShownOnceWithItsOwnWords) {
    QStringList a = args(QStringLiteral("csv"), out_ + QStringLiteral("/r.csv"));
    setOption(a, QStringLiteral("--from"), QStringLiteral("2024-07-01"));
    const ProgramRun run = runR201(a);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.firstErrorLine(), QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final"));
    expectNoOutput();
}

TEST_F(HostileRuns, AnOutputThatIsADatabaseFileIsRefusedBeforeAnythingIsWritten) {
    const QString symlink = dir_.filePath(QStringLiteral("link-to-korva.sqlite"));
    // A symbolic link gives the output a path outside the database directory that still resolves
    // to a database file.
    ASSERT_TRUE(QFile::link(db_ + QStringLiteral("/korva.sqlite"), symlink));
    const QString hardLink = dir_.filePath(QStringLiteral("hard-link.sqlite"));
    // A hard link shares the database file's inode under a name and directory that match none of
    // the database paths, so only the file's identity connects the two.
    ASSERT_EQ(::link(QFile::encodeName(db_ + QStringLiteral("/korva_ven.sqlite")).constData(),
                     QFile::encodeName(hardLink).constData()),
              0);
    const QString appendedTo = db_ + QStringLiteral("/korva_mat.sqlite");
    // QProcess opens the child's standard output on korva_mat.sqlite in append mode; "-",
    // /dev/stdout and /dev/fd/1 then all reach that file through descriptor 1.
    const auto appendStdoutToDatabase = [&](QProcess& p) { p.setStandardOutputFile(appendedTo, QIODevice::Append); };
    struct Case {
        const char* name;
        QString output;
        std::function<void(QProcess&)> setUp;
    } cases[] = {
        {"the file itself", db_ + QStringLiteral("/korva_pcp.sqlite"), {}},
        {"a symbolic link to it", symlink, {}},
        {"a hard link to it", hardLink, {}},
        {"standard output appended to it", QStringLiteral("-"), appendStdoutToDatabase},
        {"/dev/stdout appended to it", QStringLiteral("/dev/stdout"), appendStdoutToDatabase},
        {"/dev/fd/1 appended to it", QStringLiteral("/dev/fd/1"), appendStdoutToDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runR201(args(QStringLiteral("csv"), c.output), c.setUp);
        // Each case must fail with status 1, and the first line must both start with the refusal
        // and name the database file as the reason.
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.firstErrorLine().startsWith(QStringLiteral("r201 report: Refusing to write to")) &&
                    run.firstErrorLine().contains(QStringLiteral("it is the database file")))
            << run.err.toStdString();
        // Checked after every case, including the ones whose standard output was the database file
        // itself, so not even an empty write may touch it.
        expectDatabaseUntouched();
    }
}

TEST_F(HostileRuns, DevicesStayDevicesAndReportTheirErrors) {
    // When the test is not run as root, the whole test is skipped rather than failed.
    if (!runningAsRoot()) GTEST_SKIP() << "making device files with mknod needs root; this run is not root";
    const QString null = out_ + QStringLiteral("/null");
    const QString full = out_ + QStringLiteral("/full");
    // Character devices with major 1 and minors 3 and 7 are the Linux null and full devices; these
    // copies live inside out_, so the tree digest can see whether they survive.
    ASSERT_EQ(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    ASSERT_EQ(::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)), 0) << std::strerror(errno);
    // The digest covers the two device nodes; if either is replaced by a regular file, or a
    // temporary file is left beside it, the comparison at the end of each case fails.
    const QByteArray devices = treeDigest(out_);
    struct Case {
        const char* format;
        QString output;
        int status;
        const char* firstLine;
    } cases[] = {
        {"csv", null, 0, ""},
        {"pdf", null, 0, "page(s) written to"},
        {"csv", full, 1, "No space left on device"},
        {"json", full, 1, "No space left on device"},
        {"pdf", full, 1, "No space left on device"},
    };
    // A case with an empty firstLine matches any first line, so a CSV written to the null device
    // is checked only for status 0, while a PDF still has to print its page summary.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " to " + c.output.toStdString());
        const ProgramRun run = runR201(args(QString::fromLatin1(c.format), c.output));
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.firstErrorLine().contains(QString::fromLatin1(c.firstLine))) << run.err.toStdString();
        EXPECT_EQ(treeDigest(out_), devices) << "a device file was replaced or a file left beside it";
    }
    expectDatabaseUntouched();
}

TEST_F(HostileRuns, AFifoStaysAFifoAndItsReaderGetsTheWholeReport) {
    const QString fifo = out_ + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray before = treeDigest(out_);
    // A run writing to standard output gives the reference bytes that the CSV read through the
    // FIFO must match exactly.
    const ProgramRun direct = runR201(args(QStringLiteral("csv"), QStringLiteral("-")));
    ASSERT_EQ(direct.status, 0) << direct.err.toStdString();

    for (const char* format : {"csv", "pdf"}) {
        SCOPED_TRACE(format);
        // A new reader is made for each format, before the run, and what it received is taken only
        // after the run has finished.
        FifoReader reader(fifo);
        ASSERT_TRUE(reader.opened());
        const ProgramRun run = runR201(args(QString::fromLatin1(format), fifo));
        const QByteArray got = reader.received();
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // The CSV is compared byte for byte; the PDF is checked only for its opening and closing
        // markers.
        if (QByteArray(format) == "csv") {
            EXPECT_EQ(got, direct.out);
        } else {
            EXPECT_TRUE(got.startsWith("%PDF-") && got.trimmed().endsWith("%%EOF")) << got.size() << " bytes";
        }
        // After each format, the FIFO must still be the same FIFO, with nothing written beside it.
        EXPECT_EQ(treeDigest(out_), before) << "the FIFO was replaced";
    }
    expectDatabaseUntouched();
}

TEST_F(HostileRuns, StandardOutputThatCannotBeWrittenIsAnError) {
    // Writes to /dev/full fail with "No space left on device"; the other set-up closes descriptor
    // 1 in the child before the program starts, so writes there fail with "Bad file descriptor".
    const auto toDevFull = [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); };
    const auto closed = [](QProcess& p) { p.setChildProcessModifier([] { ::close(STDOUT_FILENO); }); };
    struct Case {
        const char* name;
        const char* format;
        std::function<void(QProcess&)> setUp;
        const char* firstLine;
    } cases[] = {
        {"csv to a full device", "csv", toDevFull,
         "r201 report: Cannot write to standard output: No space left on device"},
        {"json to a full device", "json", toDevFull,
         "r201 report: Cannot write to standard output: No space left on device"},
        {"pdf to a full device", "pdf", toDevFull,
         "r201 report: Cannot write to standard output: No space left on device"},
        {"csv to a closed output", "csv", closed, "r201 report: Cannot write to standard output: Bad file descriptor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runR201(args(QString::fromLatin1(c.format), QStringLiteral("-")), c.setUp);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        // Only the start of the first line is checked, so further detail after the system error
        // text is allowed.
        EXPECT_TRUE(run.firstErrorLine().startsWith(QString::fromLatin1(c.firstLine))) << run.err.toStdString();
    }
    expectDatabaseUntouched();
}

TEST_F(HostileRuns, AFullFileSystemKeepsTheOldFileAndLeavesNoPartialOne) {
    const QString fs = dir_.filePath(QStringLiteral("small-fs"));
    const MountedTmpfs small(fs, "size=256k");
    // Mounting a tmpfs can fail, for example without privileges; the fallback checks only the
    // error message with /dev/full and returns, so the rule that the old file is kept goes
    // unchecked on that path.
    if (!small.mounted()) {
        std::printf("[  NOTE    ] no tmpfs could be mounted (%s); the full disk is /dev/full instead\n",
                    qPrintable(small.reason()));
        const ProgramRun run = runR201(args(QStringLiteral("csv"), QStringLiteral("/dev/full")));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.firstErrorLine().contains(QStringLiteral("No space left on device"))) << run.err.toStdString();
        return;
    }
    const QString old = fs + QStringLiteral("/r201.out");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("yesterday's report\n");
    }
    // Leave less room than any report needs.
    ASSERT_TRUE(small.leaveRoom(8192));
    // The digest includes the old report, so a truncated, replaced or extra file all change it.
    const QByteArray before = treeDigest(fs);
    for (const char* format : {"csv", "json", "pdf", "xlsx"}) {
        SCOPED_TRACE(format);
        const ProgramRun run = runR201(args(QString::fromLatin1(format), old));
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        // The first line must match exactly, with the path of the file that could not be written.
        EXPECT_EQ(run.firstErrorLine(),
                  QStringLiteral("r201 report: Cannot write to '%1': No space left on device").arg(old));
        // Every format must leave the old file as it was and no partial file beside it.
        EXPECT_EQ(treeDigest(fs), before)
            << "the old file changed or a partial file was left: " << onlyEntries(fs).toStdString();
    }
}

TEST_F(HostileRuns, ADatabaseThatCannotBeReadIsNamedWithTheTrueReason) {
    // The test's directories are opened to every user, so that a run as "nobody"
    // meets only the refusal each case sets up.
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    struct Case {
        const char* name;
        std::function<void(const QString& db)> breakIt;
        QString firstLine; // %1 stands for the database directory
        // Permission bits do not stop root, so these cases run the program without privileges to
        // make the refusal real.
        bool withoutPrivileges = false;
        QStringList extra = {};
        std::function<void(const QString& db)> restore = {};
    } cases[] = {
        {"missing file", [](const QString& db) { QFile::remove(db + QStringLiteral("/korva_pec.sqlite")); },
         QStringLiteral("The database file '%1/korva_pec.sqlite' is missing")},
        {"FIFO in a file's place",
         [](const QString& db) {
             // The file is removed first because mkfifo fails on a name that already exists.
             QFile::remove(db + QStringLiteral("/korva_mat.sqlite"));
             ::mkfifo(QFile::encodeName(db + QStringLiteral("/korva_mat.sqlite")).constData(), 0644);
         },
         QStringLiteral("The database file '%1/korva_mat.sqlite' is a FIFO, not a regular file")},
        {"zero-byte file", [](const QString& db) { QFile::resize(db + QStringLiteral("/korva_pcp.sqlite"), 0); },
         QStringLiteral("The database file '%1/korva_pcp.sqlite' holds no tables (it is empty or was never set up); "
                        "it is not a file of a host database")},
        {"not a database",
         [](const QString& db) {
             // The file is rewritten as 4096 bytes of 'x', the right size for a file but not a
             // database header.
             QFile f(db + QStringLiteral("/korva_ven.sqlite"));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("The file '%1/korva_ven.sqlite' is not a database file")},
        {"damaged page", [](const QString& db) { damagePages(db + QStringLiteral("/korva_pcp.sqlite")); },
         QStringLiteral("The database file '%1/korva_pcp.sqlite' is damaged (database disk image is malformed); "
                        "check it with: sqlite3 %1/korva_pcp.sqlite 'PRAGMA integrity_check'")},
        {"unreadable file",
         [](const QString& db) { ::chmod(QFile::encodeName(db + QStringLiteral("/korva_fis.sqlite")).constData(), 0); },
         QStringLiteral("Permission denied: cannot read the database file '%1/korva_fis.sqlite'"), true},
        {"directory without search permission",
         [](const QString& db) { ::chmod(QFile::encodeName(db).constData(), 0644); },
         QStringLiteral("Permission denied: cannot enter the database directory '%1'"),
         true,
         {},
         [](const QString& db) { ::chmod(QFile::encodeName(db).constData(), 0755); }},
        {"missing directory", [](const QString& db) { QDir(db).removeRecursively(); },
         QStringLiteral("The database directory '%1' does not exist")},
    };
    // The counter gives each case its own directory, case1 to case8, so a copy broken by one case
    // is never used by the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString caseDir = dir_.filePath(QStringLiteral("case%1").arg(++n));
        const QString db = copyDemoDatabase(caseDir);
        const QString out = caseDir + QStringLiteral("/out");
        QDir().mkpath(out);
        // Both directories are opened to everyone, and out is made writable by everyone, so an
        // unprivileged run is stopped only by what breakIt sets up.
        for (const QString& d : {caseDir, db}) ::chmod(QFile::encodeName(d).constData(), 0755);
        ::chmod(QFile::encodeName(out).constData(), 0777);
        for (const QString& f : QDir(db).entryList(QDir::Files))
            ::chmod(QFile::encodeName(db + u'/' + f).constData(), 0644);
        c.breakIt(db);
        // The missing-directory case has nothing to digest; the empty value is never compared,
        // since the check below is skipped when the directory is gone.
        const QByteArray before = QFileInfo::exists(db) ? treeDigest(db) : QByteArray();
        QStringList a = reportArguments(db, QStringLiteral("csv"), out + QStringLiteral("/r.csv"));
        a << c.extra;
        const ProgramRun run = c.withoutPrivileges ? runR201WithoutPrivileges(a, out) : runR201(a);
        // Search permission is given back before the digest check below, which has to enter the
        // directory to read it.
        if (c.restore) c.restore(db);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        // arg replaces every %1, so the damaged-page message gets the database path in both of its
        // places.
        EXPECT_EQ(run.firstErrorLine(), QStringLiteral("r201 report: ") + c.firstLine.arg(db)) << run.err.toStdString();
        if (QFileInfo::exists(db)) { EXPECT_EQ(treeDigest(db), before) << "a database file changed"; }
        // A refused database must not leave even an empty report file behind.
        EXPECT_EQ(onlyEntries(out), QString()) << "output left behind";
    }
}

TEST_F(HostileRuns, ALockedDatabaseSaysHowLongItWaited) {
    // The exclusive lock is held for the whole test and is released only when the test's scope
    // ends.
    const DatabaseLock lock(db_ + QStringLiteral("/korva_ven.sqlite"), "EXCLUSIVE");
    ASSERT_TRUE(lock.held());
    QStringList a = args(QStringLiteral("csv"), out_ + QStringLiteral("/r.csv"));
    // A short timeout keeps the test quick, and the message must repeat it as given: "0.2 s".
    a << QStringLiteral("--lock-timeout") << QStringLiteral("0.2");
    const ProgramRun run = runR201(a);
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(
        run.firstErrorLine(),
        QStringLiteral("r201 report: The database file '%1/korva_ven.sqlite' is locked by another program; waited "
                       "0.2 s for it to be released (database is locked)")
            .arg(db_));
    // A run that gave up waiting for the lock must leave no output behind.
    expectNoOutput();
}

} // namespace
