/*
 * Implements demo-db. It reads its options and builds the demo database embedded, either in DIR
 * or, when the argument is a server connection string, in a scratch directory whose contents are
 * then copied to the server. It then prints the elapsed time, the row counts and whether the role
 * got a password.
 */
#include "command_options.h"
#include "commands.h"

#include "platform/db/postgres/postgres_driver.h"
#include "schema/demo/demo_database.h"
#include "schema/postgres/server_database.h"

#include "platform/exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace korva::cli {

namespace {

QString loginName() {
    // Takes the name from the password database entry of the effective user; USER is the fallback
    // when there is no entry or name.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

QList<QCommandLineOption> demoDbOptions() {
    return {
        {QStringLiteral("boxes"), QStringLiteral("Number of boxes of product (default 5000)."), QStringLiteral("N"),
         QStringLiteral("5000")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generator (default 1): one seed, one database."),
         QStringLiteral("S"), QStringLiteral("1")},
        {QStringLiteral("user"),
         QStringLiteral("Database user granted the demo companies (default: your login, or the connection "
                        "string's)."),
         QStringLiteral("U")},
        {QStringLiteral("role-password"),
         QStringLiteral("Password of the role KORVA_USER (better: KORVA_ROLE_PASSWORD); a server stores none."),
         QStringLiteral("P")},
    };
}

// r201 demo-db DIR|CONNECTION-STRING [--boxes N] [--seed S] [--user U] [--role-password P]
int demoDbCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOptions(demoDbOptions());
    const QString dir = parseDirectoryArguments(parser, arguments);

    korva::schema::DemoOptions options;
    bool ok = false;
    options.boxes = parser.value(QStringLiteral("boxes")).toInt(&ok);
    // toInt sets ok to false on text or on a number outside int, e.g. "abc" or "3000000000"; 0
    // boxes is accepted.
    if (!ok || options.boxes < 0) throw korva::Exception(QStringLiteral("--boxes needs a whole number of at least 0"));
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok) throw korva::Exception(QStringLiteral("--seed needs a whole number of at least 0"));
    const bool server = korva::db::isServerConnectionString(dir);
    // Without --user, a server connection string supplies its own login, and an embedded directory
    // uses the local login.
    options.user = parser.isSet(QStringLiteral("user")) ? parser.value(QStringLiteral("user"))
                   : server                             ? korva::schema::postgres::serverLogin(dir)
                                                        : loginName();
    options.rolePassword = rolePassword(parser);

    QElapsedTimer timer;
    timer.start();
    // On a server the demo is built embedded in a scratch directory, then copied.
    QTemporaryDir scratch;
    if (server && !scratch.isValid()) throw korva::Exception(QStringLiteral("Cannot create a temporary directory"));
    const QString built = server ? scratch.filePath(QStringLiteral("demo")) : dir;
    const korva::schema::DemoSummary summary = korva::schema::createDemoDatabase(built, options);
    if (server) {
        // The server's schemas are created first, then filled from the scratch build.
        korva::schema::postgres::createServerDatabase(dir);
        korva::schema::postgres::copyEmbeddedDatabase(built, dir);
    }
    std::printf("Created a demo host database in %s (seed %llu, user %s) in %.1f s:\n",
                qPrintable(server ? QStringLiteral("the server database")
                                  : korva::db::withoutPassword(QDir(dir).absolutePath())),
                static_cast<unsigned long long>(options.seed), qPrintable(options.user),
                double(timer.elapsed()) / 1000.0);
    for (const auto& [label, count] : summary.counts) std::printf("  %-46s %lld\n", qPrintable(label), count);
    printRolePasswordState(options.rolePassword);
    return 0;
}

} // namespace korva::cli
