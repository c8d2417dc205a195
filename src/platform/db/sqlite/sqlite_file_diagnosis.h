#pragma once

#include "platform/db/database_error.h"

#include <QString>

struct sqlite3;

// Messages for embedded database files that cannot be used, saying what is
// true and which file: missing, permission denied, not a regular file, locked
// (and how long the connection waited), not a database file, damaged (with the
// check to run), empty. Every function answers a finished text; none throws.
namespace korva::db::sqlite {

// Why `dir` cannot serve as a directory of database files, or an empty text
// when it can be entered.
QString databaseDirectoryProblem(const QString& dir);

// Why `path` cannot be opened as a database file, or an empty text when it
// is a regular file that can be reached and read. Called before SQLite
// opens the file, so a FIFO or a device is never opened.
QString databaseFileProblem(const QString& path);

// The message for SQLite's failure `code` while reading `path` on `db`;
// `engineMessage` is what SQLite said. Reads the busy timeout of `db` to say
// how long it waited for a lock.
QString databaseFileFailure(sqlite3* db, const QString& path, int code, const QString& engineMessage);

// For a damaged page met while running a statement: names the database files
// of `db` that fail SQLite's quick check and gives the check to run. Returns
// `engineMessage` with that added.
QString damagedDatabaseMessage(sqlite3* db, const QString& engineMessage);

// For a lock that was not released within the busy timeout of `db`: names the
// database files of `db` that another connection holds locked now (or, when
// the lock went before it could be seen, every file of `db`) and how long the
// connection waited: `waitedMs`, or SQLite's busy timeout of `db` when it is
// negative (a connection with a busy handler of its own says how long it
// waits). Ends with `engineMessage` in parentheses.
QString lockedDatabaseMessage(sqlite3* db, const QString& engineMessage, int waitedMs = -1);

// The message for SQLite's failure `code` while running a statement on `db`
// when it concerns a database file (locked, damaged), naming that file; an
// empty text for any other failure. `waitedMs` as for lockedDatabaseMessage.
QString statementFileFailure(sqlite3* db, int code, const QString& engineMessage, int waitedMs = -1);

// The kind of SQLite's failure `code` when it concerns a database file: a
// lock another connection did not release in time, or a damaged file (SQLite
// cannot tell one from a file that is not a database); `otherwise` for any
// other failure.
DatabaseError::Kind fileFailureKind(int code, DatabaseError::Kind otherwise);

// Why writing the database file `path` failed, in words: "the disk is full
// (No space left on device)" for SQLite's full-disk code, ENOSPC or a file
// system left without free blocks or files; the system's reason for any
// other system error; else SQLite's message.
QString writeFailureReason(const QString& path, int code, int systemError, const QString& engineMessage);

} // namespace korva::db::sqlite
