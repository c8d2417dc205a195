// korva-host refuses, before it loads the module, what the module could not
// honour: a language it has no texts for, a company code that is not one, a
// company the user is not granted, an option given twice.
#include "r201_program.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korva::test;

TEST(HostOptions, ValuesTheModuleCannotHonourAreRefused) {
    QTemporaryDir dir;
    const QString db = copyDemoDatabase(dir.path());
    struct Case {
        QStringList arguments;
        const char* firstLine;
    } cases[] = {
        {{"--language", "9"}, "korva-host: --language takes 1 (Portuguese), 2 (Spanish) or 3 (English), not '9'"},
        {{"--language", "2.5"}, "korva-host: --language takes 1 (Portuguese), 2 (Spanish) or 3 (English), not '2.5'"},
        {{"--company", "1e3"},
         "korva-host: --company takes a company code, a whole number from 1 to 2147483647, not '1e3'"},
        {{"--company", "4294967297"}, "korva-host: --company takes a company code"},
        {{"--company", "99"},
         "korva-host: --company: company 99 is not available to user 'planta' (no such company, or no permission)"},
        {{"--language", "1", "--language", "2"}, "korva-host: --language is given more than once"},
        {{"--db", ""}, "korva-host: --db needs a database directory or a connection string; it was given empty"},
        {{"--choose-db"}, "korva-host: --choose-db asks for the database that --db names; give one of them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QStringList arguments = {QStringLiteral("--db"),     db,
                                 QStringLiteral("--user"),   QStringLiteral("planta"),
                                 QStringLiteral("--module"), dir.filePath(QStringLiteral("never-loaded.so"))};
        if (c.arguments.first() == QLatin1String("--db"))
            arguments = c.arguments;
        else
            arguments << c.arguments;
        const ProgramRun run = runProgram(QStringLiteral(KORVA_HOST_PROGRAM), arguments, [&](QProcess& p) {
            QProcessEnvironment env = p.processEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // private, as a desktop session's is
            p.setProcessEnvironment(env);
        });
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.firstErrorLine().startsWith(QString::fromUtf8(c.firstLine))) << run.err.toStdString();
    }
}

// Without --db and with no choice remembered, a run where nobody sees windows
// (offscreen, as scripts and tests run) asks nothing and says what to do.
TEST(HostOptions, WithoutDbAndWithoutWindowsNothingIsAsked) {
    QTemporaryDir dir;
    const ProgramRun run = runProgram(QStringLiteral(KORVA_HOST_PROGRAM), {}, [&](QProcess& p) {
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        p.setProcessEnvironment(env);
    });
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(run.firstErrorLine(),
              QStringLiteral("korva-host: No database chosen: name one with --db, or start korva-host on a desktop to "
                             "choose one (it is remembered in %1/korva-host/korva-host.conf)")
                  .arg(dir.path()));
}
