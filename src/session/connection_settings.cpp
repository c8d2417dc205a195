#include "connection_settings.h"

#include <QDir>
#include <QSettings>

namespace korva {

ConnectionSettings ConnectionSettings::load() {
    QString file = qEnvironmentVariable("KORVA_SETTINGS");
    if (file.isEmpty()) file = QDir::homePath() + QStringLiteral("/.config/korva/r201.conf");
    const QSettings stored(file, QSettings::IniFormat);
    auto pick = [&](const char* env, const char* key) {
        const QString fromEnv = qEnvironmentVariable(env);
        return fromEnv.isEmpty() ? stored.value(QString::fromLatin1(key)).toString() : fromEnv;
    };
    ConnectionSettings s;
    s.serverName = pick("KORVA_SERVER_NAME", "server_name");
    s.userName = pick("KORVA_USER_NAME", "user_name");
    s.password = pick("KORVA_PASSWORD", "password");
    s.rolePassword = pick("KORVA_ROLE_PASSWORD", "role_password");
    return s;
}

} // namespace korva
