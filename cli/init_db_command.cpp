/*
 * Creates an empty host database for the batch tool. A server connection string creates the host's
 * schemas on that server. Anything else is taken as a directory for the embedded database, which
 * receives the role password. Both paths print one line naming the schemas and return 0. A failure
 * is thrown to the caller.
 */
#include "command_options.h"
#include "commands.h"

#include "platform/db/postgres/postgres_driver.h"
#include "schema/postgres/server_database.h"
#include "schema/sqlite/host_database.h"

#include <QDir>

#include <cstdio>

namespace korva::cli {

QList<QCommandLineOption> initDbOptions() {
    return {{QStringLiteral("role-password"),
             QStringLiteral("Password of the role KORVA_USER (better: KORVA_ROLE_PASSWORD); a server stores none."),
             QStringLiteral("P")}};
}

// r201 init-db DIR|CONNECTION-STRING [--role-password P]
int initDbCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOptions(initDbOptions());
    const QString dir = parseDirectoryArguments(parser, arguments);
    const QString password = rolePassword(parser);
    // A server keeps no role password, so on this path the password only adds a line to what is
    // printed. The embedded path passes it to createEmptyDatabase.
    if (korva::db::isServerConnectionString(dir)) {
        korva::schema::postgres::createServerDatabase(dir);
        std::printf("Created the host's schemas on the server: %s.\n",
                    qPrintable(korva::schema::schemaNames().join(QStringLiteral(", "))));
        if (!password.isEmpty())
            std::printf(
                "Role KORVA_USER: a server role; the server checks who may enable it, no password is stored.\n");
        return 0;
    }
    korva::schema::createEmptyDatabase(dir, {password});
    // The directory is shown as an absolute path with any password removed. Schema names a and b
    // would be listed as "a.sqlite, b.sqlite".
    std::printf("Created an empty host database in %s: %s.\n",
                qPrintable(korva::db::withoutPassword(QDir(dir).absolutePath())),
                qPrintable(korva::schema::schemaNames().join(QStringLiteral(".sqlite, ")) + QStringLiteral(".sqlite")));
    printRolePasswordState(password);
    return 0;
}

} // namespace korva::cli
