/*
 * Locates, detects and creates the demo database that the first-start dialog offers.
 * createDemoDatabaseIn creates only the parent folders itself and leaves the folder to
 * schema::createDemoDatabase, passing it the user and the role password in its options.
 */
#include "demo_database_offer.h"

#include "platform/exception.h"
#include "schema/demo/demo_database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korva::host {

QString demoDatabaseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/demo-db");
}

bool holdsHostDatabase(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(QStringLiteral("korva.sqlite"))).isFile();
}

void createDemoDatabaseIn(const QString& folder, const QString& user) {
    // cleanPath drops a trailing slash first, so '/a/b/' gives the parent '/a' and not '/a/b'.
    const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
    if (!QDir().mkpath(parent)) throw Exception(QStringLiteral("Cannot create the folder %1").arg(parent));
    schema::DemoOptions options;
    options.user = user;
    // An unset variable gives an empty password.
    options.rolePassword = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    schema::createDemoDatabase(folder, options);
}

} // namespace korva::host
