// korva-host run as a program, as a person runs it: it loads the module in
// its own process, opens R201 and saves a picture of the window.
#include "host_database_fixture.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// `exitCode` stays at -1 when the run timed out or did not end normally. `errors` then holds a
// fixed message or the captured stderr.
struct HostRun {
    int exitCode = -1;
    QString errors;
};

// Runs the built host binary under the "offscreen" Qt platform, so no display is needed. The rest
// of the environment is inherited from the test process.
HostRun runHost(const QStringList& arguments) {
    QProcess host;
    host.setProgram(QStringLiteral(KORVA_HOST_PROGRAM));
    host.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start();
    // The host is given 60 seconds. After a timeout it is killed and reaped, and the result
    // reports -1 with a fixed message instead of stderr.
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished();
        return {-1, QStringLiteral("korva-host did not finish")};
    }
    // A crash counts as -1 even if it left an exit code. Stderr is decoded with the local 8-bit
    // encoding.
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
            QString::fromLocal8Bit(host.readAllStandardError())};
}

TEST(HostProgram, OpensTheReportAndSavesItsPicture) {
    const HostDatabaseDir database;
    const QTemporaryDir out;
    // Each open mode writes its own picture file in the temporary directory, so one run cannot
    // satisfy the other's check.
    for (const QString& mode : {QStringLiteral("modal"), QStringLiteral("modeless")}) {
        SCOPED_TRACE(mode.toStdString());
        const QString picture = out.path() + QStringLiteral("/r201-%1.png").arg(mode);
        const HostRun run =
            runHost({QStringLiteral("--db"), database.path(), QStringLiteral("--user"), QStringLiteral("tester"),
                     QStringLiteral("--open"), mode, QStringLiteral("--screenshot"), picture});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // A picture that was never written loads as a null image. The width check also rejects a
        // tiny or empty capture.
        const QImage image(picture);
        EXPECT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 100);
    }
}

TEST(HostProgram, ReportsAModuleThatCannotBeLoaded) {
    const HostDatabaseDir database;
    const QTemporaryDir out;
    // The module path points into a directory where nothing was created. The host must exit with
    // code 1 and say so on stderr.
    const HostRun run =
        runHost({QStringLiteral("--db"), database.path(), QStringLiteral("--module"),
                 out.path() + QStringLiteral("/absent.so"), QStringLiteral("--open"), QStringLiteral("modal"),
                 QStringLiteral("--screenshot"), out.path() + QStringLiteral("/never.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Cannot load the module"))) << run.errors.toStdString();
}

} // namespace
} // namespace korva::test
