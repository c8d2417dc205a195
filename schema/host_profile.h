#pragma once

#include "platform/db/dialect/catalog.h"
#include "platform/db/postgres/postgres_driver.h"
#include "platform/db/sqlite/sqlite_driver.h"

#include <memory>

namespace korva::schema {

// The host database as the translator sees it: its six schemas, its packages,
// its schema routines, the session-private tables (the filter lists and the
// host's session-parameter rows), the embedded engine's role routine and the
// server's conversion of a filter-list number.
const dialect::Catalog& hostCatalog();

// The host database on the embedded engine: the six schema files attached,
// the host routines registered and a HostSession kept per connection.
std::shared_ptr<const db::SqliteProfile> hostSqliteProfile();

// The host database on a PostgreSQL server: one schema per host schema,
// the routines in PL/pgSQL, and each session's private filter-list table
// created when it connects.
std::shared_ptr<const db::PostgresProfile> hostPostgresProfile();

// Registers the engine's drivers with the host's profiles. Called once by
// every program that opens the host database (host, batch tool, tests);
// calling it again changes nothing.
void useHostProfiles();

} // namespace korva::schema
