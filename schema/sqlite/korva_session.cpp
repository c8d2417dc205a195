#include "host_routines.h"
#include "sqlite_handles.h"

namespace korva::schema::sqlite {

// The host's session-parameter rows belong to the connection that wrote them,
// as the filter lists do: two hosts on one database never read, change or
// delete each other's rows, and the rows go with the connection.
void createKorvaSession(sqlite3* db) {
    exec(db, QStringLiteral("CREATE TEMP TABLE korva_session (\n"
                            "    name    TEXT NOT NULL,\n"
                            "    n_value REAL,\n"
                            "    c_value TEXT\n"
                            ") STRICT;\n"
                            "CREATE INDEX temp.korva_session_name ON korva_session (name);"));
}

} // namespace korva::schema::sqlite
