#pragma once

#include "database_choice.h"

#include <QString>

#include <optional>

namespace korva::host {

// The database choice remembered for the user, in korva-host.conf in the
// user's configuration folder for the program ($XDG_CONFIG_HOME/korva-host,
// by default ~/.config/korva-host), readable by the user alone.
QString rememberedDatabaseFile();

// The choice stored there; none when the file is absent or holds no usable
// choice (an unknown kind, an empty location).
std::optional<DatabaseChoice> rememberedDatabase();

// Stores `choice`. A connection string is stored without its passwords, so a
// password never reaches the file: libpq finds it in ~/.pgpass (PGPASSFILE)
// or PGPASSWORD, or the program asks for it at each start. Throws
// korva::Exception when the file cannot be written or the connection string
// cannot be read.
void rememberDatabase(const DatabaseChoice& choice);

} // namespace korva::host
