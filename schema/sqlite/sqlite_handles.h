#pragma once

#include "platform/sqlite_api/sqlite_api.h"

#include <sqlite3.h>

// The host's database objects use the one checked SQLite layer that the
// engine's driver uses; this header names it inside the schema's namespace.
namespace korva::schema::sqlite {

using namespace ::korva::sqlite;

} // namespace korva::schema::sqlite
