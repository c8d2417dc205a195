/*
 * Creates, on a server connection, the temporary tables clausula_in and korva_session and their
 * indexes by running one fixed SQL script through exec. IF NOT EXISTS lets the script run again on
 * a session that already has them.
 */
#include "session_objects.h"

#include "postgres_handles.h"

namespace korva::schema::postgres {

namespace {

// Notices are held at warning level around the script, so IF NOT EXISTS on existing objects stays
// quiet. The grants to PUBLIC keep the rows usable after SET ROLE.
const char* const kSessionObjects = R"sql(
SET client_min_messages = warning;
CREATE TEMP TABLE IF NOT EXISTS clausula_in (
    chave    integer NOT NULL,
    numero   numeric,
    data     timestamp(0),
    caracter varchar(4000)
);
CREATE INDEX IF NOT EXISTS clausula_in_chave ON pg_temp.clausula_in (chave, numero);
GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.clausula_in TO PUBLIC;
CREATE TEMP TABLE IF NOT EXISTS korva_session (
    name    varchar(200) NOT NULL,
    n_value double precision,
    c_value varchar(4000)
);
CREATE INDEX IF NOT EXISTS korva_session_name ON pg_temp.korva_session (name);
GRANT SELECT, INSERT, UPDATE, DELETE ON pg_temp.korva_session TO PUBLIC;
RESET client_min_messages;
)sql";

} // namespace

void createSessionObjects(PGconn* conn) { exec(conn, QString::fromUtf8(kSessionObjects)); }

} // namespace korva::schema::postgres
