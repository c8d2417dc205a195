/*
 * Reads the effective user's name from the password database, falling back to the USER environment
 * variable.
 */
#include "login_name.h"

#include <pwd.h>
#include <unistd.h>

namespace korva::db {

QString loginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace korva::db
