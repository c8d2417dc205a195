/*
 * Builds the host database's translator catalogue and two connection profiles, one for the
 * embedded SQLite engine and one for a PostgreSQL server. Each is made once in a function-local
 * static and shared by every caller. The SQLite profile gives each connection a HostSession and
 * registers the host routines on it. The PostgreSQL profile keeps session state in the client,
 * replays it at each transaction start and reads it back through a state query. useHostProfiles
 * hands both profiles to the engine's drivers once per process.
 */
#include "host_profile.h"

#include "host_session.h"
#include "postgres/session_state.h"
#include "sqlite/host_database.h"

#include "platform/db/engine.h"
#include "platform/exception.h"

#include <mutex>

namespace korva::schema {

const dialect::Catalog& hostCatalog() {
    static const dialect::Catalog catalog{
        {"korva", "korva_fis", "korva_ven", "korva_pcp", "korva_mat", "korva_pec"},
        {"korva.pkg_korva", "korva.pkg_erro", "korva_fis.pkg_inconsistencia_contabil"},
        {"korva.permissao_empresa", "korva.set_nls_parameters"},
        {"korva.clausula_in", "korva.korva_session"},
        "korva_set_role",
        // The server reads a filter-list number as the embedded table does:
        // a point or a comma before the decimals.
        {{"korva.clausula_in.numero", "korva.texto_numero"}},
        // As the embedded engine's temporary tables hold them.
        {{"korva.clausula_in",
          {{"chave", "integer", true},
           {"numero", "numeric", false},
           {"data", "timestamp(0)", false},
           {"caracter", "varchar", false}}},
         {"korva.korva_session",
          {{"name", "varchar", true}, {"n_value", "double precision", false}, {"c_value", "varchar", false}}}},
    };
    return catalog;
}

std::shared_ptr<const db::SqliteProfile> hostSqliteProfile() {
    // The lambda runs on the first call only; later calls return the same shared profile.
    static const std::shared_ptr<const db::SqliteProfile> profile = [] {
        auto p = std::make_shared<db::SqliteProfile>();
        p->schemas = schemaNames();
        p->catalog = hostCatalog();
        p->prepare = [](sqlite3* connection, const db::ConnectionContext& context) {
            auto session = std::make_unique<HostSession>();
            session->userName = context.userName;
            // The session's address is taken before ownership moves to the returned pointer.
            // Moving a unique_ptr does not move the object, so the routines registered here keep a
            // valid pointer.
            prepareConnection(connection, session.get());
            return std::unique_ptr<db::ConnectionState>(std::move(session));
        };
        return p;
    }();
    return profile;
}

std::shared_ptr<const db::PostgresProfile> hostPostgresProfile() {
    static const std::shared_ptr<const db::PostgresProfile> profile = [] {
        auto p = std::make_shared<db::PostgresProfile>();
        p->schemas = schemaNames();
        p->catalog = hostCatalog();
        // The session's state (current company, NLS settings, enabled role) is
        // kept here and given to every transaction; a session the server
        // ended comes back with it.
        p->prepare = [](PGconn*, const db::ConnectionContext& context) {
            auto state = std::make_unique<postgres::ServerSessionState>();
            // When the driver replaces a lost connection, the old state is copied into the new
            // one, so company, NLS settings and role carry over. A previous state that is absent
            // or of another type gives a fresh state.
            if (const auto* lost = dynamic_cast<const postgres::ServerSessionState*>(context.previous)) *state = *lost;
            return std::unique_ptr<db::ConnectionState>(std::move(state));
        };
        p->transactionStart = [](PGconn* connection, const db::ConnectionState* state) {
            const auto* session = dynamic_cast<const postgres::ServerSessionState*>(state);
            // A state of another type yields empty text, so nothing runs at transaction start.
            return session ? postgres::sessionStateStatements(connection, *session) : QByteArray();
        };
        p->stateQuery = postgres::kSessionStateQuery;
        p->rememberState = [](const PGresult* row, db::ConnectionState* state) {
            if (auto* session = dynamic_cast<postgres::ServerSessionState*>(state))
                postgres::readSessionState(row, *session);
        };
        p->hint = postgres::setUpHint;
        return p;
    }();
    return profile;
}

void useHostProfiles() {
    static std::once_flag once;
    std::call_once(once, [] {
        db::Engine::instance().registerDriver(std::make_unique<db::SqliteDriver>(hostSqliteProfile()));
        db::Engine::instance().registerDriver(std::make_unique<db::PostgresDriver>(hostPostgresProfile()));
    });
}

} // namespace korva::schema
