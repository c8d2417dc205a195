// The progress line of a long report run: shown on a terminal (a
// pseudo-terminal here, read as a person would see it), cleared at the end,
// never in the report's bytes, and absent for scripts and with --quiet.
#include "database_lock.h"
#include "r201_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>

using namespace korva::test;

namespace {

constexpr std::chrono::minutes kPatience(2); // only a hung run comes near it

// A descriptor closed with its object; never inherited by a child except
// where a child's set-up puts it in place.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {
        if (fd_ >= 0) ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        if (fd_ >= 0) ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
    }

private:
    int fd_;
};

// Reads `fd` into `into` until `done` holds (true), or until its writers
// have all closed it or the patience runs out (false).
bool readUntil(int fd, QByteArray& into, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return done(); // every writer gone (a terminal's master reads EIO then)
        into.append(buffer, n);
    }
    return true;
}

// Reads `fd` into `into` until its writers have all closed it; false when the patience runs out first.
bool readToEnd(int fd, QByteArray& into) {
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            ended = true;
        else
            into.append(buffer, n);
    }
    return ended;
}

// A pseudo-terminal for a child's standard error: raw, so the bytes read are
// the bytes written.
struct Terminal {
    Descriptor master, slave;
    QByteArray seen;
    Terminal() {
        int m = -1, s = -1;
        EXPECT_EQ(::openpty(&m, &s, nullptr, nullptr, nullptr), 0);
        master.reset(m);
        slave.reset(s);
        termios mode{};
        ::tcgetattr(s, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(s, TCSANOW, &mode);
    }
    bool readToEnd() { return ::readToEnd(master.get(), seen); }
};

// What a terminal shows after `bytes`: each carriage return goes back to the
// line's start and overwrites it, each line feed starts a new line; trailing
// blanks dropped, empty lines too.
QStringList screen(const QByteArray& bytes) {
    QStringList lines{QString()};
    int column = 0;
    for (const QChar c : QString::fromUtf8(bytes)) {
        if (c == u'\r') {
            column = 0;
        } else if (c == u'\n') {
            lines << QString();
            column = 0;
        } else {
            QString& line = lines.last();
            if (column < line.size())
                line[column] = c;
            else
                line += c;
            ++column;
        }
    }
    QStringList shown;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) shown << line.trimmed();
    return shown;
}

// Standard error (and, when given, standard output) of the child on these descriptors.
void onDescriptors(QProcess& p, int err, int out = -1) {
    p.setChildProcessModifier([err, out] {
        ::dup2(err, STDERR_FILENO);
        if (out >= 0) ::dup2(out, STDOUT_FILENO);
    });
}

class ProgressLine : public ::testing::Test {
protected:
    QTemporaryDir dir_;

    void start(QProcess& p, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProgram(QStringLiteral(R201_PROGRAM));
        p.setArguments(arguments);
        p.start();
        ASSERT_TRUE(p.waitForStarted());
    }
};

TEST_F(ProgressLine, ALongRunShowsItOnATerminalOnlyAndClearsItAtTheEnd) {
    // The database is locked while the runs start, so they all wait on it
    // longer than a second; the terminal's run then shows the query. Its
    // report goes to standard output, a pipe of one page read only once the
    // line shows the count, so the run stands still on a count the test can see.
    struct Case {
        const char* format;
        const char* counted; // what the line counts while writing
    };
    for (const Case& c : {Case{"csv", "rows"}, Case{"pdf", "pages"}}) {
        SCOPED_TRACE(c.format);
        const QString db = copyDemoDatabase(dir_.filePath(QString::fromLatin1(c.format)));
        const QString fileOutput = db + QStringLiteral("/../plain.") + QLatin1String(c.format);
        const QString quietOutput = db + QStringLiteral("/../quiet.") + QLatin1String(c.format);
        const auto arguments = [&](const QString& output) {
            return reportArguments(db, QString::fromLatin1(c.format), output) +
                   QStringList{QStringLiteral("--lock-timeout"), QStringLiteral("120")};
        };
        std::optional<DatabaseLock> lock;
        lock.emplace(db + QStringLiteral("/korva.sqlite"), "EXCLUSIVE");
        ASSERT_TRUE(lock->held());

        QProcess plain; // standard error a pipe, as a script or a scheduler runs it
        start(plain, arguments(fileOutput));
        Terminal quietTerminal;
        QProcess quiet;
        onDescriptors(quiet, quietTerminal.slave.get());
        start(quiet, arguments(quietOutput) << QStringLiteral("--quiet"));
        quietTerminal.slave.reset();

        Terminal terminal;
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        Descriptor reportIn(pipeEnds[0]), reportOut(pipeEnds[1]);
        ::fcntl(reportOut.get(), F_SETPIPE_SZ, 4096);
        QProcess shown;
        onDescriptors(shown, terminal.slave.get(), reportOut.get());
        start(shown, arguments(QStringLiteral("-")));
        terminal.slave.reset();
        reportOut.reset();

        ASSERT_TRUE(readUntil(terminal.master.get(), terminal.seen, [&] {
            return terminal.seen.contains("r201: running the query (");
        })) << terminal.seen.toStdString();
        lock.reset(); // the three runs go on

        ASSERT_TRUE(plain.waitForFinished(120000));
        EXPECT_EQ(plain.exitCode(), 0);
        QFile plainFile(fileOutput);
        ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
        const QByteArray plainReport = plainFile.readAll();
        const QString plainErrors = QString::fromUtf8(plain.readAllStandardError());
        const bool csv = QLatin1String(c.format) == QLatin1String("csv");
        // A CSV's rows are all counted before its one write, so the run waits
        // on its reader with the final count on the line: the plain run's rows.
        const QRegularExpression counting(
            QStringLiteral("r201: writing %1: %2 %3")
                .arg(QString::fromLatin1(c.format).toUpper(),
                     csv ? QString::number(plainReport.count("\r\n") - 1) : QStringLiteral("[1-9][0-9]*"),
                     QLatin1String(c.counted)));
        ASSERT_TRUE(readUntil(terminal.master.get(), terminal.seen, [&] {
            return counting.match(QString::fromUtf8(terminal.seen)).hasMatch();
        })) << terminal.seen.toStdString();

        QByteArray report;
        ASSERT_TRUE(readToEnd(reportIn.get(), report));
        ASSERT_TRUE(shown.waitForFinished(120000));
        ASSERT_TRUE(terminal.readToEnd());
        ASSERT_TRUE(quiet.waitForFinished(120000));
        ASSERT_TRUE(quietTerminal.readToEnd());
        EXPECT_EQ(shown.exitCode(), 0) << terminal.seen.toStdString();
        EXPECT_EQ(quiet.exitCode(), 0);

        // Nothing of the line in the report's bytes: the same report as the plain run's.
        EXPECT_FALSE(report.contains("r201:"));
        if (csv) {
            EXPECT_EQ(report, plainReport);
            EXPECT_TRUE(plainErrors.isEmpty()) << plainErrors.toStdString();
        } else {
            EXPECT_TRUE(report.startsWith("%PDF-") && report.trimmed().endsWith("%%EOF"));
            EXPECT_TRUE(plainReport.startsWith("%PDF-"));
            // Only the closing summary, which --quiet leaves out.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+ page\\(s\\) written to [^\r]*\n$"))
                            .match(plainErrors)
                            .hasMatch())
                << plainErrors.toStdString();
        }
        // The terminal is left as it was: the line is cleared, and only the
        // PDF's summary stays on it.
        const QStringList left = screen(terminal.seen);
        if (csv) {
            EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(left.size(), 1) << left.join(u'\n').toStdString();
            EXPECT_TRUE(left[0].contains(QStringLiteral("page(s) written to"))) << left[0].toStdString();
        }
        EXPECT_TRUE(quietTerminal.seen.isEmpty()) << quietTerminal.seen.toStdString();
    }
}

} // namespace
