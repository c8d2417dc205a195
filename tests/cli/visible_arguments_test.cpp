// What `ps` shows of a running program given a password in a connection
// string: both programs overwrite it in their visible arguments as they
// start, and still connect with it. Each run is held mid-connection by a
// server stand-in that asks for the password and then answers nothing, so
// /proc/PID/cmdline is read while the program waits for it; the stand-in
// then goes away and the run fails.
#include "r201_program.h"
#include "stalled_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::test;

namespace {

QByteArray commandLineOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(VisibleArguments, APasswordOnTheCommandLineIsGoneFromPsWhileTheProgramConnectsWithIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    enum class Form { Report, ReportEquals, InitDb, Host, HostEquals };
    const struct {
        const char* name;
        Form form;
        const char* connection; // {dir}: the stand-in's socket folder
        QByteArray shown;       // part of the visible argument
        QByteArray sent;        // the password the server receives
        QByteArray written;     // the password as typed, found nowhere in the visible arguments
    } cases[] = {
        {"r201 --db VALUE, quoted password word", Form::Report,
         "host={dir} port=5432 dbname=korva user=maria password='Sec ret1'", "user=maria password=***", "Sec ret1",
         "Sec ret1"},
        {"r201 --db=VALUE, URI user:password", Form::ReportEquals,
         "postgresql://maria:Sec%2Fret1@/korva?host={dir}&port=5432",
         "--db=postgresql://maria:***@/korva?host=", "Sec/ret1", "Sec%2Fret1"},
        {"r201 init-db DIR, URI query password", Form::InitDb,
         "postgresql:///korva?host={dir}&port=5432&user=maria&password=Secret1", "&password=***", "Secret1", "Secret1"},
        {"korva-host --db VALUE, password word", Form::Host,
         "host={dir} port=5432 dbname=korva user=maria password=Secret1", "user=maria password=***", "Secret1",
         "Secret1"},
        {"korva-host --db=VALUE, URI user:password", Form::HostEquals,
         "postgresql://maria:Secret1@/korva?host={dir}&port=5432", "--db=postgresql://maria:***@/korva", "Secret1",
         "Secret1"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString socketDir = dir.filePath(QStringLiteral("server%1").arg(++run));
        ASSERT_TRUE(QDir().mkpath(socketDir));
        const QString connection = QString::fromUtf8(c.connection).replace(QStringLiteral("{dir}"), socketDir);
        const bool host = c.form == Form::Host || c.form == Form::HostEquals;
        QStringList arguments;
        switch (c.form) {
        case Form::Report:
        case Form::ReportEquals:
            arguments = reportArguments(connection, QStringLiteral("csv"), dir.filePath(QStringLiteral("r.csv")));
            if (c.form == Form::ReportEquals) {
                arguments.remove(0, 2); // "--db", connection
                arguments.prepend(QStringLiteral("--db=") + connection);
            }
            break;
        case Form::InitDb: arguments = {QStringLiteral("init-db"), connection}; break;
        case Form::Host: arguments = {QStringLiteral("--db"), connection}; break;
        case Form::HostEquals: arguments = {QStringLiteral("--db=") + connection}; break;
        }

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.remove(QStringLiteral("PGPASSWORD"));
        program.setProcessEnvironment(env);
        program.setProgram(host ? QStringLiteral(KORVA_HOST_PROGRAM) : QStringLiteral(R201_PROGRAM));
        program.setArguments(arguments);
        {
            StalledServer server(socketDir);
            ASSERT_TRUE(server.listening());
            program.start();
            ASSERT_TRUE(program.waitForStarted());
            // The program waits here for the server's answer to its password.
            EXPECT_EQ(server.takePassword(), c.sent);
            const QByteArray visible = commandLineOf(program.processId());
            EXPECT_TRUE(visible.contains(c.shown)) << visible.toStdString();
            EXPECT_FALSE(visible.contains(c.written)) << visible.toStdString();
            EXPECT_FALSE(visible.contains(c.sent)) << visible.toStdString();
        }
        ASSERT_TRUE(program.waitForFinished(120000));
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Cannot connect to the database server"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QString::fromUtf8(c.sent))) << err.toStdString();
    }
}

} // namespace
