#pragma once

#include <QString>

namespace korva {

// The deployment's connection settings for when the module connects by
// itself: the server (for the embedded engine, the database directory), the
// database user, that user's password and the password of the role
// KORVA_USER. Read from the environment (KORVA_SERVER_NAME, KORVA_USER_NAME,
// KORVA_PASSWORD, KORVA_ROLE_PASSWORD) or else from the settings file named
// by KORVA_SETTINGS (default ~/.config/korva/r201.conf, keys server_name,
// user_name, password, role_password). Never part of the program text and
// never written to any log.
struct ConnectionSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    static ConnectionSettings load();
};

} // namespace korva
