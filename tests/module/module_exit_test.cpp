// A host that ends without unloading the module (exit() with its application
// alive, or its application destroyed first) ends cleanly: every object has
// one owner, and no window outlives the application.
#include "host_database_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace korva::test {
namespace {

TEST(ModuleExit, HostEndingWithoutUnloadingTheModuleEndsCleanly) {
    // The role password given here must match KORVA_ROLE_PASSWORD below.
    const HostDatabaseDir database(QStringLiteral("papel-de-saida"));
    // Both endings run against the same database, one probe process each.
    for (const QString& mode : {QStringLiteral("exit"), QStringLiteral("return")}) {
        SCOPED_TRACE(mode.toStdString());
        QProcess probe;
        probe.setProgram(QStringLiteral(KORVA_EXIT_PROBE));
        probe.setArguments({QStringLiteral(KORVA_MODULE_PATH), database.path(), mode});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the probe's QApplication start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Points settings at a file that is not there.
        env.insert(QStringLiteral("KORVA_SETTINGS"), database.path() + QStringLiteral("/absent.conf"));
        env.insert(QStringLiteral("KORVA_SERVER_NAME"), database.path());
        env.insert(QStringLiteral("KORVA_USER_NAME"), QStringLiteral("tester"));
        env.insert(QStringLiteral("KORVA_ROLE_PASSWORD"), QStringLiteral("papel-de-saida"));
        // Keeps a password from the test's own environment out of the probe.
        env.remove(QStringLiteral("KORVA_PASSWORD"));
        probe.setProcessEnvironment(env);
        probe.start();
        // Gives the probe 60 s; a hang fails here instead of blocking the suite.
        ASSERT_TRUE(probe.waitForFinished(60000)) << "the probe did not end";
        const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
        // A crash during teardown gives CrashExit, even when the exit code reads 0.
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
        // Sanitizer reports go to stderr and need not change the exit code, so the output is
        // searched as well.
        EXPECT_FALSE(errors.contains(QStringLiteral("Sanitizer"))) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("runtime error"))) << errors.toStdString();
    }
}

} // namespace
} // namespace korva::test
