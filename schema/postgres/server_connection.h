#pragma once

#include "postgres_handles.h"

#include <QString>

namespace korva::schema::postgres {

// Opens a connection for the schema's own work (creating, copying). The
// connection string is a URI (its scheme in any case) or key=value words.
// Throws PostgresError with libpq's text, its passwords hidden.
ConnectionPtr connectServer(const QString& connectionString);

} // namespace korva::schema::postgres
