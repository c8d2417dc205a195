// korva-host as the desktop menu starts it, in a process of its own on the
// real X server: the menu entry's command asks for the database at the first
// start and the next start opens the remembered one; what stops a start is
// shown in a message box when standard error is not a terminal, and only
// written there when it is one.
#include "x11_tools.h"

#include "host_database_fixture.h"
#include "stalled_server.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace korva::test;

namespace {

const QString kDialogTitle = QStringLiteral("^Korva R201 - banco de dados$");
const QString kHostTitle = QStringLiteral("^korva-host$");

// The program and arguments of the menu entry's Exec line, the program
// replaced by the one built.
QStringList menuCommand() {
    QFile entry(QStringLiteral(KORVA_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&entry);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(QLatin1String("Exec="))) continue;
        QStringList words = line.mid(5).split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) != QLatin1String("korva-host")) return {};
        words[0] = QStringLiteral(KORVA_HOST_PROGRAM);
        return words;
    }
    return {};
}

// A user of the desktop: folders of their own, the test's X server.
class HostFromTheMenu : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("KORVA_TEST_DISPLAY"))
            GTEST_SKIP() << "no X server with a window manager (KORVA_TEST_DISPLAY; ./run test starts one)";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString runtime() const { return home.filePath(QStringLiteral("runtime")); }
    QString configFile() const { return home.filePath(QStringLiteral("config/korva-host/korva-host.conf")); }

    // Starts `command` with standard error into the file `errors` (none: as set up already).
    void start(QProcess& host, const QStringList& command, const QString& errors) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("KORVA_TEST_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("HOME"), home.path()); // no ~/.pgpass of the machine's user
        host.setProcessEnvironment(env);
        if (!errors.isEmpty()) host.setStandardErrorFile(errors);
        host.setProgram(command.value(0));
        host.setArguments(command.mid(1));
        host.start();
        ASSERT_TRUE(host.waitForStarted());
    }

    // Closes the window as a person does (the window manager's Alt+F4) and
    // gives the program's exit status.
    static int closeAndWait(QProcess& host, const QString& window) {
        onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        if (!host.waitForFinished(30000)) {
            host.kill();
            host.waitForFinished();
            return -1;
        }
        return host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    }

    static QString textOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir home;
};

TEST_F(HostFromTheMenu, AsksForTheDatabaseAtTheFirstStartAndOpensTheRememberedOneNextTime) {
    const QStringList command = menuCommand();
    ASSERT_EQ(command, QStringList{QStringLiteral(KORVA_HOST_PROGRAM)}) << "the menu entry's Exec line changed";
    const HostDatabaseDir database;

    QProcess first;
    start(first, command, home.filePath(QStringLiteral("first.err")));
    const QString dialog = windowTitled(kDialogTitle);
    ASSERT_FALSE(dialog.isEmpty()) << textOf(home.filePath(QStringLiteral("first.err"))).toStdString();
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog});
    // The folder field has the focus; the path typed, Enter is OK.
    onDisplay(QStringLiteral("xdotool"),
              {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), database.path()});
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    const QString window = windowTitled(kHostTitle, 60000);
    ASSERT_FALSE(window.isEmpty()) << textOf(home.filePath(QStringLiteral("first.err"))).toStdString();
    const QString stored = textOf(configFile());
    EXPECT_TRUE(stored.contains(QStringLiteral("kind=embedded"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("location=") + database.path())) << stored.toStdString();
    EXPECT_EQ(closeAndWait(first, window), 0) << textOf(home.filePath(QStringLiteral("first.err"))).toStdString();

    QProcess next;
    start(next, command, home.filePath(QStringLiteral("next.err")));
    const QString again = windowTitled(kHostTitle, 60000);
    ASSERT_FALSE(again.isEmpty()) << textOf(home.filePath(QStringLiteral("next.err"))).toStdString();
    EXPECT_EQ(onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), kDialogTitle}),
              QString())
        << "the next start asked again";
    EXPECT_EQ(closeAndWait(next, again), 0) << textOf(home.filePath(QStringLiteral("next.err"))).toStdString();
    EXPECT_EQ(textOf(home.filePath(QStringLiteral("next.err"))), QString());
}

TEST_F(HostFromTheMenu, AServerPasswordIsAskedForAtTheStartAndNeverStored) {
    // A server with password authentication, and a remembered string without one.
    StalledServer server(home.path());
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(configFile()).path()));
    const QString stored = QStringLiteral("[database]\nkind=server\nlocation=%1\nlanguage=3\n").arg(server.address());
    {
        QFile f(configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stored.toUtf8());
    }
    QProcess host;
    start(host, menuCommand(), home.filePath(QStringLiteral("password.err")));
    EXPECT_EQ(server.takePassword(), QByteArray()) << "libpq found a password";
    const QString prompt = windowTitled(QStringLiteral("^Korva R201 - password$"));
    ASSERT_FALSE(prompt.isEmpty()) << textOf(home.filePath(QStringLiteral("password.err"))).toStdString();
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), prompt});
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("s3cret-word")});
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_EQ(server.takePassword(), QByteArray("s3cret-word"));
    host.kill(); // it waits on the stalled server; what follows a refusal is tested elsewhere
    host.waitForFinished();
    EXPECT_EQ(textOf(configFile()), stored);
}

// A pseudo-terminal for a child's standard error: the child writes to its
// terminal side, the test reads what it wrote from the other.
class Terminal {
public:
    Terminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~Terminal() {
        if (terminal_ >= 0) ::close(terminal_);
        if (master_ >= 0) ::close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool valid() const { return terminal_ >= 0; }
    // Makes the terminal side the child's standard error.
    void useAsStandardErrorOf(QProcess& p) const {
        const int fd = terminal_;
        p.setChildProcessModifier([fd] { ::dup2(fd, STDERR_FILENO); });
    }
    // What the child wrote (the terminal side stays open here, so it is all still there).
    QString written() const {
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        QByteArray text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        return QString::fromLocal8Bit(text);
    }

private:
    int master_ = -1;
    int terminal_ = -1;
};

TEST_F(HostFromTheMenu, AStartErrorIsShownInAMessageBoxUnlessStandardErrorIsATerminal) {
    const QString absent = home.filePath(QStringLiteral("no-such-db"));
    const QString line = QStringLiteral("korva-host: The database directory '%1' does not exist; create one with "
                                        "`r201 demo-db %1` or name another with --db")
                             .arg(absent);
    const QStringList command = {QStringLiteral(KORVA_HOST_PROGRAM), QStringLiteral("--db"), absent,
                                 QStringLiteral("--language"), QStringLiteral("3")};
    {
        SCOPED_TRACE("standard error into a file");
        QProcess host;
        start(host, command, home.filePath(QStringLiteral("start.err")));
        const QString box = windowTitled(QStringLiteral("^Korva R201 - could not start$"));
        ASSERT_FALSE(box.isEmpty()) << "no message box";
        EXPECT_TRUE(
            onDisplay(QStringLiteral("xprop"), {QStringLiteral("-id"), box, QStringLiteral("_NET_WM_WINDOW_TYPE")})
                .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")));
        onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
        onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(host.waitForFinished(30000));
        EXPECT_EQ(host.exitCode(), 1);
        EXPECT_EQ(textOf(home.filePath(QStringLiteral("start.err"))).section(u'\n', 0, 0), line);
    }
    {
        SCOPED_TRACE("standard error a terminal");
        const Terminal terminal;
        ASSERT_TRUE(terminal.valid());
        QProcess host;
        terminal.useAsStandardErrorOf(host);
        start(host, command, QString());
        ASSERT_TRUE(host.waitForFinished(30000)) << "the program waits: a box nobody asked for?";
        EXPECT_EQ(host.exitCode(), 1);
        EXPECT_EQ(terminal.written().section(QStringLiteral("\r\n"), 0, 0), line);
    }
}

} // namespace
