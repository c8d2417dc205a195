#pragma once

#include "platform/db/dialect/catalog.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <memory>

namespace korva::schema {

// The host database as the translator sees it: its six schemas, its packages,
// its schema routines, the session-private tables (the filter lists and the
// host's session-parameter rows, whose rows a server connection keeps in the
// client), the embedded engine's role routine and the server's conversion of
// a filter-list number.
const dialect::Catalog& hostCatalog();

// The host database on the embedded engine: the six schema files attached,
// the host routines registered and a HostSession kept per connection.
std::shared_ptr<const db::SqliteProfile> hostSqliteProfile();

// The host database on a PostgreSQL server: one schema per host schema and
// the routines in PL/pgSQL. A session creates and writes nothing on the
// server: the session-private rows are the client's, and the session's state
// (company, NLS settings, role) is given to each transaction, so a session
// runs on a read-only standby and through a pooler in transaction mode.
std::shared_ptr<const db::PostgresProfile> hostPostgresProfile();

// Registers the engine's drivers with the host's profiles. Called once by
// every program that opens the host database (host, batch tool, tests);
// calling it again changes nothing.
void useHostProfiles();

} // namespace korva::schema
