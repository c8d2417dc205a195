#include "command_options.h"
#include "commands.h"

#include "schema/demo/demo_database.h"

#include "platform/exception.h"

#include <QDir>
#include <QElapsedTimer>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace korva::cli {

namespace {

QString loginName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

// r201 demo-db DIR [--boxes N] [--seed S] [--user U] [--role-password P]
int demoDbCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("boxes"), QStringLiteral("number of boxes (default 5000)"), QStringLiteral("N"),
                      QStringLiteral("5000")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("seed of the generator (default 1)"),
                      QStringLiteral("S"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("database user granted the demo companies"),
                      QStringLiteral("U")});
    parser.addOption({QStringLiteral("role-password"), QStringLiteral("password of the role KORVA_USER"),
                      QStringLiteral("P")});
    const QString dir = parseDirectoryArguments(parser, arguments);

    korva::schema::DemoOptions options;
    bool ok = false;
    options.boxes = parser.value(QStringLiteral("boxes")).toInt(&ok);
    if (!ok || options.boxes < 0)
        throw korva::Exception(QStringLiteral("--boxes needs a whole number of at least 0"));
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        throw korva::Exception(QStringLiteral("--seed needs a whole number of at least 0"));
    options.user = parser.isSet(QStringLiteral("user")) ? parser.value(QStringLiteral("user")) : loginName();
    options.rolePassword = rolePassword(parser);

    QElapsedTimer timer;
    timer.start();
    const korva::schema::DemoSummary summary = korva::schema::createDemoDatabase(dir, options);
    std::printf("Created a demo host database in %s (seed %llu, user %s) in %.1f s:\n",
                qPrintable(QDir(dir).absolutePath()), static_cast<unsigned long long>(options.seed),
                qPrintable(options.user), double(timer.elapsed()) / 1000.0);
    for (const auto& [label, count] : summary.counts)
        std::printf("  %-46s %lld\n", qPrintable(label), count);
    printRolePasswordState(options.rolePassword);
    return 0;
}

} // namespace korva::cli
