/*
 * Reads and writes the user's remembered database choice as an INI file through QSettings, under
 * the three "database/..." keys below. Reading returns nothing rather than guessing when the kind
 * or location is unusable, and falls back to language 1. Writing reduces a server string to its
 * storable form, or an embedded location to an absolute path. It then creates the folder, writes
 * and syncs the keys, and restricts the file to its owner.
 */
#include "remembered_database.h"

#include "platform/db/postgres/postgres_driver.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace korva::host {

namespace {

const QString kKind = QStringLiteral("database/kind");
const QString kLocation = QStringLiteral("database/location");
const QString kLanguage = QStringLiteral("database/language");
const QString kEmbedded = QStringLiteral("embedded");
const QString kServer = QStringLiteral("server");

} // namespace

QString rememberedDatabaseFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/korva-host.conf");
}

std::optional<DatabaseChoice> rememberedDatabase() {
    const QString file = rememberedDatabaseFile();
    // Checked first so that a missing file is not created empty by QSettings.
    if (!QFileInfo::exists(file)) return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    DatabaseChoice choice;
    const QString kind = settings.value(kKind).toString();
    // Any value other than the two known kinds, an empty one included, gives no choice at all.
    if (kind == kEmbedded)
        choice.kind = DatabaseChoice::Kind::Embedded;
    else if (kind == kServer)
        choice.kind = DatabaseChoice::Kind::Server;
    else
        return std::nullopt;
    choice.location = settings.value(kLocation).toString();
    if (choice.location.isEmpty()) return std::nullopt;
    bool ok = false;
    const int language = settings.value(kLanguage).toInt(&ok);
    // A non-number or a number outside 1 to 3 becomes 1: "7" gives 1, "abc" gives 1, "2" stays 2.
    choice.language = ok && language >= 1 && language <= 3 ? language : 1;
    return choice;
}

void rememberDatabase(const DatabaseChoice& choice) {
    const bool server = choice.kind == DatabaseChoice::Kind::Server;
    // Worked out first: a string libpq cannot read leaves the file as it was.
    const QString location =
        server ? db::storableConnectionString(choice.location) : QDir(choice.location).absolutePath();
    const QString file = rememberedDatabaseFile();
    if (!QDir().mkpath(QFileInfo(file).path()))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(QFileInfo(file).path()));
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(kKind, server ? kServer : kEmbedded);
        settings.setValue(kLocation, location);
        settings.setValue(kLanguage, choice.language);
        // sync forces the write now, so that status reports a failure here instead of it passing
        // unseen when the object is destroyed.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw Exception(QStringLiteral("Cannot write the settings file %1").arg(file));
    }
    // It names the user's database server and login: the user's business.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace korva::host
