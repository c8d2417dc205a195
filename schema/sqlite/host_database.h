#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace korva::schema {

struct InitOptions {
    // Password of the role KORVA_USER. Empty: the role gets no password and
    // cannot be enabled until one is set; there is no built-in default.
    QString rolePassword;
};

// The six schemas of the host, in attach order; each is one file
// "<name>.sqlite" in the database directory.
QStringList schemaNames();

// ATTACHes every schema file of `dir` under its schema name. The path is
// bound, never pasted. Throws korva::Exception when a file is missing, so a
// wrong directory is never silently created empty.
void attachSchemas(sqlite3* db, const QString& dir);

// Creates `dir` and the six files with all tables, indexes and fixed rows.
// Refuses a missing parent directory and a directory that is not empty;
// on failure removes what it created. Throws korva::Exception.
void createEmptyDatabase(const QString& dir, const InitOptions& options);

// Sets (or, with an empty password, removes) the password of a role of the
// database in `dir`; only the salted digest is stored.
void setRolePassword(const QString& dir, const QString& role, const QString& password);

// The DDL of one schema file, as compiled in: "<schema>.sql" followed by its
// parts "<schema>.<part>.sql" (tables kept in files of their own) in name order.
QString schemaDdl(const QString& schemaName);

} // namespace korva::schema
