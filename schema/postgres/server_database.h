#pragma once

#include <QString>

namespace korva::schema::postgres {

// Creates the host's schemas, tables, indexes, routines and fixed rows in the
// server database the connection string names, in one transaction. The role
// KORVA_USER is created on the server when missing (it is a server-wide
// object), given to the connecting login and granted the host's tables.
// Refuses a database that already has the schema KORVA: an existing database
// is never overwritten. Throws korva::Exception.
void createServerDatabase(const QString& connectionString);

// Copies every row of the embedded host database in `dir` into the server
// database (its host tables emptied first), in one transaction. Throws
// korva::Exception.
void copyEmbeddedDatabase(const QString& dir, const QString& connectionString);

// The login a connection string connects as (what USER answers on the server).
QString serverLogin(const QString& connectionString);

// The server DDL of one schema, as compiled in.
QString serverSchemaDdl(const QString& schemaName);

} // namespace korva::schema::postgres
