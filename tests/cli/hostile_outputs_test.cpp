// The batch tool's outputs and values as hostile_runs_test.cpp tries them,
// continued: descriptors the program opened itself, write-protected files,
// the longest names, journal names of the database, receiving orders and base
// dates the engines would read differently, and runs stopped by a signal.
// Every case checks the exit status, the first line of the message, what is
// left in the output directory (hidden entries included) and that no database
// file changed.
#include "r201_program.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

using namespace korva::test;

namespace {

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray contentsOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& file, const QByteArray& data, mode_t mode) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(data);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
}

struct stat statusOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

constexpr uid_t kNobody = 65534;
const QByteArray kOldReport = "yesterday's report\n";

// In the child, before the program starts: every open with O_TMPFILE fails
// as on a file system without unnamed files, through a seccomp filter the
// program inherits. Ends the child with 125 where no filter can be set.
void withoutUnnamedFiles() {
#if defined(__x86_64__)
    static sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])), // the flags' low half
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    static sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0)
        return;
#endif
    ::_exit(125);
}

ProgramRun runWithNamedTemporary(const QStringList& arguments) {
    return runR201(arguments, [](QProcess& p) { p.setChildProcessModifier(withoutUnnamedFiles); });
}

// Why named temporary files cannot be forced here, or empty when they can.
QString namedTemporaryUnavailable() {
    const ProgramRun run = runProgram(QStringLiteral("/bin/true"), {},
                                      [](QProcess& p) { p.setChildProcessModifier(withoutUnnamedFiles); });
    return run.status == 0 ? QString() : QStringLiteral("no seccomp filter can be set for the child");
}

// Whether `dir`'s file system makes unnamed files.
bool makesUnnamedFiles(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The descriptors `pid` has open, with what they name ("PATH (deleted)" for
// a file without a name, "socket:[N]" for a socket).
QMap<int, QString> descriptorsOf(qint64 pid) {
    QMap<int, QString> found;
    const QByteArray fds = QByteArrayLiteral("/proc/") + QByteArray::number(pid) + "/fd";
    const QDir listing(QString::fromLatin1(fds));
    for (const QString& fd : listing.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t size = ::readlink((fds + '/' + fd.toLatin1()).constData(), target, sizeof target);
        if (size > 0) found.insert(fd.toInt(), QFile::decodeName(QByteArray(target, size)));
    }
    return found;
}

// A copy of the demo database per test, its directories open to every user
// so that a run as "nobody" meets only the refusal a case sets up.
class HostileOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = QFileInfo(dir_.path()).canonicalFilePath();
        db_ = copyDemoDatabase(root_);
        home_ = root_ + QStringLiteral("/home");
        QDir().mkpath(home_);
        for (const QString& d : {root_, db_}) ::chmod(QFile::encodeName(d).constData(), 0755);
        ::chmod(QFile::encodeName(home_).constData(), 0777);
        dbDigest_ = treeDigest(db_);
    }
    // An empty output directory of its own for each case.
    QString newOutputDirectory() {
        QString out = root_ + QStringLiteral("/out%1").arg(++outputs_);
        QDir().mkpath(out);
        ::chmod(QFile::encodeName(out).constData(), 0777);
        return out;
    }
    void expectDatabaseUntouched() const {
        EXPECT_EQ(treeDigest(db_), dbDigest_) << "a database file changed, or a file was left beside it";
    }

    QTemporaryDir dir_;
    QString root_;
    QString db_;
    QString home_;
    QByteArray dbDigest_;
    int outputs_ = 0;
};

// A descriptor that the program opens itself before its output, whose link
// in /proc ends with (a database file) or starts with (a socket) `named`:
// seen while a run with `arguments` waits for the reader of its FIFO output.
int descriptorOpenedBeforeTheOutput(QStringList arguments, const QString& named, const QString& scratch) {
    const QString fifo = scratch + QStringLiteral("/probe");
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) return -1;
    arguments[arguments.indexOf(QStringLiteral("--output")) + 1] = fifo;
    QProcess p;
    p.start(QStringLiteral(R201_PROGRAM), arguments);
    int fd = -1;
    for (const QDeadlineTimer deadline(60000); p.waitForStarted() && fd < 0 && !deadline.hasExpired();) {
        for (auto [n, target] : descriptorsOf(p.processId()).asKeyValueRange())
            if (target.endsWith(named) || target.startsWith(named)) fd = n;
        if (fd < 0 && p.state() == QProcess::NotRunning) break;
        if (fd < 0) QThread::msleep(10);
    }
    p.kill();
    p.waitForFinished();
    QFile::remove(fifo);
    return fd;
}

TEST_F(HostileOutputs, RefusedOutputsAndValuesLeaveNothingAndRunsThatMayGoLeaveOnlyTheReport) {
    const QString noUnnamed = namedTemporaryUnavailable();
    const QString noUnprivileged = unprivilegedRunUnavailable();
    const int dbDescriptor = descriptorOpenedBeforeTheOutput(reportArguments(db_, QStringLiteral("csv"), {}),
                                                             QStringLiteral("/korva_pcp.sqlite"), root_);
    ASSERT_GT(dbDescriptor, 2) << "no descriptor of a database file was seen";
    const QString fdName = QStringLiteral("/dev/fd/%1").arg(dbDescriptor);

    const QString longest = QString(251, u'n') + QStringLiteral(".csv");                 // 255 bytes
    const QString longestAccented = QString(125, QChar(0xE9)) + QStringLiteral("x.csv"); // 255 bytes in UTF-8
    const QString tooLong = QString(252, u'n') + QStringLiteral(".csv");                 // 256 bytes

    enum class Runner { Plain, NamedTemporary, Unprivileged, GivenDescriptor5 };
    // Placeholders: {out} the case's output directory, {db} the database directory.
    struct Case {
        const char* name;
        QStringList set; // option, value pairs that replace or add to the good arguments
        int status;
        QString firstLine; // empty: nothing was said
        QStringList left;  // the output directory's entries afterwards
        Runner runner = Runner::Plain;
        std::function<void(const QString& out)> prepare = {};
        std::function<void(const QString& out)> check = {};
        bool rootOnly = false;
    };
    const QString refusedOrder = QStringLiteral(
        "r201 report: --receiving-order: '%1' is not a receiving order (a whole number from 1 to 9223372036854775807, "
        "or 0 for every order)");
    const QString refusedBaseDate = QStringLiteral(
        "r201 report: --base-date: '%1' is out of range (a base date runs from 1899-12-31 to 9999-12-31)");
    const QString journal = QStringLiteral("r201 report: Refusing to write to '%1': it is the journal '%2' of a "
                                           "database file that the report reads (SQLite would take it for its own and "
                                           "delete or play it back)");
    const auto oldReport = [](mode_t mode, uid_t owner) {
        return [mode, owner](const QString& out) {
            writeFile(out + QStringLiteral("/r.csv"), kOldReport, mode);
            if (runningAsRoot()) {
                ASSERT_EQ(::chown(QFile::encodeName(out + QStringLiteral("/r.csv")).constData(), owner, owner), 0);
            }
        };
    };
    const auto keptModeAndOwner = [](mode_t mode, uid_t owner, bool replaced) {
        return [=](const QString& out) {
            const struct stat st = statusOf(out + QStringLiteral("/r.csv"));
            EXPECT_EQ(st.st_mode & 07777, mode);
            if (runningAsRoot()) { EXPECT_EQ(st.st_uid, owner); }
            const QByteArray now = contentsOf(out + QStringLiteral("/r.csv"));
            if (replaced) {
                EXPECT_TRUE(now.startsWith("CODIGO_PRODUTO,")) << now.left(80).toStdString();
            } else {
                EXPECT_EQ(now, kOldReport);
            }
        };
    };
    // {out}/link.csv -> {out}/../elsewhere-N/target.csv, mode 0600
    const auto linkedReport = [](const QString& out) {
        const QString elsewhere = out + QStringLiteral("-elsewhere");
        QDir().mkpath(elsewhere);
        writeFile(elsewhere + QStringLiteral("/target.csv"), kOldReport, 0600);
        ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/target.csv"), out + QStringLiteral("/link.csv")));
    };
    const auto linkKeptTargetReplaced = [](const QString& out) {
        const QString elsewhere = out + QStringLiteral("-elsewhere");
        EXPECT_TRUE(QFileInfo(out + QStringLiteral("/link.csv")).isSymLink());
        EXPECT_EQ(entriesOf(elsewhere), QStringList{QStringLiteral("target.csv")});
        EXPECT_EQ(statusOf(elsewhere + QStringLiteral("/target.csv")).st_mode & 07777, 0600u);
        EXPECT_TRUE(contentsOf(elsewhere + QStringLiteral("/target.csv")).startsWith("CODIGO_PRODUTO,"));
    };
    const auto isReport = [](const QString& name) {
        return [name](const QString& out) {
            EXPECT_TRUE(contentsOf(out + u'/' + name).startsWith("CODIGO_PRODUTO,")) << name.toStdString();
        };
    };

    const Case cases[] = {
        // Descriptors: only one the program was started with is an output.
        {"/dev/fd/N of a database file the program opened",
         {"--output", fdName},
         1,
         QStringLiteral("r201 report: Refusing to write to %1: descriptor %2 was not open when the program started "
                        "(only a descriptor given to the program is an output)")
             .arg(fdName)
             .arg(dbDescriptor),
         {}},
        {"/dev/fd/5 given to the program",
         {"--output", "/dev/fd/5"},
         0,
         {},
         {"five.csv"},
         Runner::GivenDescriptor5,
         {},
         isReport(QStringLiteral("five.csv"))},
        // Write-protected files: refused as cp refuses them; root may write them.
        {"write-protected file of an ordinary user",
         {},
         1,
         QStringLiteral("r201 report: Cannot write to '{out}/r.csv': Permission denied"),
         {"r.csv"},
         Runner::Unprivileged,
         oldReport(0444, kNobody),
         keptModeAndOwner(0444, kNobody, false)},
        {"write-protected file, root",
         {},
         0,
         {},
         {"r.csv"},
         Runner::Plain,
         oldReport(0444, kNobody),
         keptModeAndOwner(0444, kNobody, true),
         true},
        // Existing files keep mode and owner, links stay links, with either kind of temporary file.
        {"existing file, unnamed temporary",
         {},
         0,
         {},
         {"r.csv"},
         Runner::Plain,
         oldReport(0640, kNobody),
         keptModeAndOwner(0640, kNobody, true)},
        {"existing file, named temporary",
         {},
         0,
         {},
         {"r.csv"},
         Runner::NamedTemporary,
         oldReport(0640, kNobody),
         keptModeAndOwner(0640, kNobody, true)},
        {"symbolic link, unnamed temporary",
         {"--output", "{out}/link.csv"},
         0,
         {},
         {"link.csv"},
         Runner::Plain,
         linkedReport,
         linkKeptTargetReplaced},
        {"symbolic link, named temporary",
         {"--output", "{out}/link.csv"},
         0,
         {},
         {"link.csv"},
         Runner::NamedTemporary,
         linkedReport,
         linkKeptTargetReplaced},
        // Every name the file system takes works; a longer one gets its reason.
        {"longest name, unnamed temporary",
         {"--output", "{out}/" + longest},
         0,
         {},
         {longest},
         Runner::Plain,
         {},
         isReport(longest)},
        {"longest name, named temporary",
         {"--output", "{out}/" + longest},
         0,
         {},
         {longest},
         Runner::NamedTemporary,
         {},
         isReport(longest)},
        {"longest name in two-byte letters, named temporary",
         {"--output", "{out}/" + longestAccented},
         0,
         {},
         {longestAccented},
         Runner::NamedTemporary,
         {},
         isReport(longestAccented)},
        {"name one byte too long",
         {"--output", "{out}/" + tooLong},
         1,
         QStringLiteral("r201 report: Cannot write to '{out}/%1': File name too long").arg(tooLong),
         {}},
        // Journal names of the database, existing or not, by any name.
        {"rollback journal",
         {"--output", "{db}/korva_pcp.sqlite-journal"},
         1,
         journal.arg(QStringLiteral("{db}/korva_pcp.sqlite-journal"), QStringLiteral("{db}/korva_pcp.sqlite-journal")),
         {}},
        {"write-ahead log",
         {"--output", "{db}/korva_ven.sqlite-wal"},
         1,
         journal.arg(QStringLiteral("{db}/korva_ven.sqlite-wal"), QStringLiteral("{db}/korva_ven.sqlite-wal")),
         {}},
        {"write-ahead log index",
         {"--output", "{db}/korva.sqlite-shm"},
         1,
         journal.arg(QStringLiteral("{db}/korva.sqlite-shm"), QStringLiteral("{db}/korva.sqlite-shm")),
         {}},
        {"symbolic link to a journal name",
         {"--output", "{out}/j.csv"},
         1,
         journal.arg(QStringLiteral("{out}/j.csv"), QStringLiteral("{db}/korva_mat.sqlite-journal")),
         {"j.csv"},
         Runner::Plain,
         [this](const QString& out) {
             ASSERT_TRUE(
                 QFile::link(db_ + QStringLiteral("/korva_mat.sqlite-journal"), out + QStringLiteral("/j.csv")));
         }},
        // Receiving orders: whole numbers only, read alike by both engines.
        {"order of letters", {"--receiving-order", "abc"}, 1, refusedOrder.arg(QStringLiteral("abc")), {}},
        {"order with SQL", {"--receiving-order", "1 OR 1=1"}, 1, refusedOrder.arg(QStringLiteral("1 OR 1=1")), {}},
        {"order in exponent form", {"--receiving-order", "1e3"}, 1, refusedOrder.arg(QStringLiteral("1e3")), {}},
        {"order with decimals", {"--receiving-order", "8.0"}, 1, refusedOrder.arg(QStringLiteral("8.0")), {}},
        {"negative order", {"--receiving-order", "-1"}, 1, refusedOrder.arg(QStringLiteral("-1")), {}},
        {"empty order", {"--receiving-order", ""}, 1, refusedOrder.arg(QString()), {}},
        {"order beyond 64 bits",
         {"--receiving-order", "9223372036854775808"},
         1,
         refusedOrder.arg(QStringLiteral("9223372036854775808")),
         {}},
        // An order the company lacks is said so and has no rows to report.
        {"largest order",
         {"--receiving-order", "9223372036854775807"},
         3,
         QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de Produção!"),
         {}},
        {"every order, with leading zeros", {"--receiving-order", "00"}, 0, {}, {"r.csv"}},
        // Base dates the report would take for none; the period has no such limit.
        {"base date day zero", {"--base-date", "1899-12-30"}, 1, refusedBaseDate.arg(QStringLiteral("1899-12-30")), {}},
        {"base date year one", {"--base-date", "0001-01-01"}, 1, refusedBaseDate.arg(QStringLiteral("0001-01-01")), {}},
        {"base date day one", {"--base-date", "1899-12-31"}, 0, {}, {"r.csv"}},
        // A company code is printed whole, as it was typed.
        {"largest company not granted",
         {"--company", "2147483647"},
         1,
         QStringLiteral("r201 report: Company 2147483647 is not available to user 'planta' (no such company, or no "
                        "permission)"),
         {}},
        {"period from year one",
         {"--from", "0001-01-01"},
         0,
         {},
         {"r.csv"},
         Runner::Plain,
         {},
         isReport(QStringLiteral("r.csv"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !runningAsRoot()) {
            std::printf("[  NOTE    ] %s: only root may write a write-protected file; this run is not root\n", c.name);
            continue;
        }
        if (c.runner == Runner::NamedTemporary && !noUnnamed.isEmpty()) {
            std::printf("[  NOTE    ] %s: skipped, %s\n", c.name, qPrintable(noUnnamed));
            continue;
        }
        if (c.runner == Runner::Unprivileged && !noUnprivileged.isEmpty()) {
            std::printf("[  NOTE    ] %s: skipped, %s\n", c.name, qPrintable(noUnprivileged));
            continue;
        }
        const QString out = newOutputDirectory();
        const auto expand = [&](QString text) {
            return text.replace(QStringLiteral("{out}"), out).replace(QStringLiteral("{db}"), db_);
        };
        if (c.prepare) c.prepare(out);
        QStringList a = reportArguments(db_, QStringLiteral("csv"), out + QStringLiteral("/r.csv"));
        for (qsizetype i = 0; i + 1 < c.set.size(); i += 2) {
            const qsizetype at = a.indexOf(c.set[i]);
            if (at >= 0)
                a[at + 1] = expand(c.set[i + 1]);
            else
                a << c.set[i] << expand(c.set[i + 1]);
        }
        ProgramRun run;
        switch (c.runner) {
        case Runner::Plain: run = runR201(a); break;
        case Runner::NamedTemporary: run = runWithNamedTemporary(a); break;
        case Runner::Unprivileged: run = runR201WithoutPrivileges(a, home_); break;
        case Runner::GivenDescriptor5: {
            const int fd = ::open(QFile::encodeName(out + QStringLiteral("/five.csv")).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            // dup2 onto itself would keep close-on-exec: the flag is cleared then.
            run = runR201(a, [fd](QProcess& p) {
                p.setChildProcessModifier([fd] { fd == 5 ? ::fcntl(5, F_SETFD, 0) : ::dup2(fd, 5); });
            });
            ::close(fd);
            break;
        }
        }
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_EQ(run.firstErrorLine(), expand(c.firstLine)) << run.err.toStdString();
        EXPECT_EQ(entriesOf(out), c.left);
        if (c.check) c.check(out);
        expectDatabaseUntouched();
    }
}

// Signals that stop a run while its temporary file exists. The run is held
// there: its standard error is a pipe already full, and the unknown receiving
// order makes it say so after the output is opened and before the report is
// written. An old report must survive whole, and nothing may be left beside it.
TEST_F(HostileOutputs, ASignalDuringARunLeavesTheOldFileAndNothingElse) {
    const QString noUnnamed = namedTemporaryUnavailable();
    const bool unnamedHere = makesUnnamedFiles(root_);
    struct Case {
        int signal;
        bool named; // the temporary file has a name (a file system without unnamed files)
    } cases[] = {
        {SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGKILL, false},
        {SIGTERM, true},  {SIGINT, true},  {SIGHUP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.named ? ", named temporary" : ", unnamed temporary"));
        if (c.named && !noUnnamed.isEmpty()) {
            std::printf("[  NOTE    ] named temporary files: skipped, %s\n", qPrintable(noUnnamed));
            continue;
        }
        if (!c.named && !unnamedHere) {
            std::printf("[  NOTE    ] unnamed temporary files: skipped, the file system of %s makes none\n",
                        qPrintable(root_));
            continue;
        }
        const QString out = newOutputDirectory();
        writeFile(out + QStringLiteral("/r.pdf"), kOldReport, 0644);
        QStringList a = reportArguments(db_, QStringLiteral("pdf"), out + QStringLiteral("/r.pdf"));
        a << QStringLiteral("--receiving-order") << QStringLiteral("999999");

        int errors[2];
        ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        ::fcntl(errors[1], F_SETFL, O_NONBLOCK);
        const QByteArray filler(4096, 'x');
        while (::write(errors[1], filler.constData(), filler.size()) > 0) {}
        ::fcntl(errors[1], F_SETFL, 0); // the program's writes wait
        const int fullPipe = errors[1];
        const bool named = c.named;
        QProcess p;
        p.setProgram(QStringLiteral(R201_PROGRAM));
        p.setArguments(a);
        p.setChildProcessModifier([fullPipe, named] {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
            ::dup2(fullPipe, STDERR_FILENO);
            if (named) withoutUnnamedFiles();
        });
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        ::close(errors[1]);

        // The temporary file exists: a hidden entry, or a descriptor on a deleted file there.
        bool seen = false;
        for (const QDeadlineTimer deadline(60000); !seen && !deadline.hasExpired();) {
            if (c.named) {
                seen = entriesOf(out).size() > 1;
            } else {
                for (const QString& target : descriptorsOf(p.processId()))
                    seen = seen || (target.startsWith(out + u'/') && target.endsWith(QStringLiteral(" (deleted)")));
            }
            if (!seen && p.state() == QProcess::NotRunning) break;
            if (!seen) QThread::msleep(5);
        }
        if (!seen) {
            ADD_FAILURE() << "the run never had its temporary file open (" << entriesOf(out).join(u' ').toStdString()
                          << ")";
            p.kill();
            p.waitForFinished();
            ::close(errors[0]);
            continue;
        }
        if (!c.named) {
            EXPECT_EQ(entriesOf(out), QStringList{QStringLiteral("r.pdf")}) << "the temporary file has a name";
        }
        ::kill(pid_t(p.processId()), c.signal);
        EXPECT_TRUE(p.waitForFinished(60000));
        ::close(errors[0]);
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(p.exitCode(), c.signal) << "the exit status names another signal or none";
        EXPECT_EQ(entriesOf(out), QStringList{QStringLiteral("r.pdf")});
        EXPECT_EQ(contentsOf(out + QStringLiteral("/r.pdf")), kOldReport);
    }
    expectDatabaseUntouched();
}

// A database of its own on the test server, with the host's schemas;
// dropped at the end.
class ServerDatabase {
public:
    explicit ServerDatabase(const QString& server)
        : server_(server), name_(QStringLiteral("korva_cli_%1").arg(::getpid())) {
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        admin(QStringLiteral("CREATE DATABASE %1").arg(name_));
        made_ = runR201({QStringLiteral("init-db"), connectionString()});
    }
    ~ServerDatabase() { admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_)); }
    QString connectionString() const { return server_ + QStringLiteral(" dbname=") + name_; }
    const ProgramRun& made() const { return made_; }

private:
    void admin(const QString& sql) const {
        runProgram(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-d"), server_,
                                            QStringLiteral("-c"), sql});
    }

    QString server_;
    QString name_;
    ProgramRun made_;
};

// On a server the program's own descriptors include the connection's socket:
// a report written into it would be lost and the session broken.
TEST_F(HostileOutputs, TheServerConnectionIsNoOutput) {
    const QString server = qEnvironmentVariable("KORVA_TEST_SERVER").trimmed();
    if (server.isEmpty()) GTEST_SKIP() << "no PostgreSQL server configured: set KORVA_TEST_SERVER (./run test does)";
    const ServerDatabase database(server);
    ASSERT_EQ(database.made().status, 0) << database.made().err.toStdString();
    QStringList a = reportArguments(database.connectionString(), QStringLiteral("csv"), {});
    a.remove(a.indexOf(QStringLiteral("--user")), 2); // the connection string's login
    const int socket = descriptorOpenedBeforeTheOutput(a, QStringLiteral("socket:"), root_);
    ASSERT_GT(socket, 2) << "no socket of the program was seen";
    const QString name = QStringLiteral("/dev/fd/%1").arg(socket);
    a[a.indexOf(QStringLiteral("--output")) + 1] = name;
    const ProgramRun run = runR201(a);
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.firstErrorLine(),
              QStringLiteral("r201 report: Refusing to write to %1: descriptor %2 was not open when the program "
                             "started (only a descriptor given to the program is an output)")
                  .arg(name)
                  .arg(socket));
}

} // namespace
