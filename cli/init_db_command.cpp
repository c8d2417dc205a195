#include "command_options.h"
#include "commands.h"

#include "schema/sqlite/host_database.h"

#include <QDir>

#include <cstdio>

namespace korva::cli {

// r201 init-db DIR [--role-password P]
int initDbCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("role-password"), QStringLiteral("password of the role KORVA_USER"),
                      QStringLiteral("P")});
    const QString dir = parseDirectoryArguments(parser, arguments);
    const QString password = rolePassword(parser);
    korva::schema::createEmptyDatabase(dir, {password});
    std::printf("Created an empty host database in %s: %s.\n", qPrintable(QDir(dir).absolutePath()),
                qPrintable(korva::schema::schemaNames().join(QStringLiteral(".sqlite, ")) + QStringLiteral(".sqlite")));
    printRolePasswordState(password);
    return 0;
}

} // namespace korva::cli
