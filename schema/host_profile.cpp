#include "host_profile.h"

#include "host_session.h"
#include "postgres/session_objects.h"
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
    };
    return catalog;
}

std::shared_ptr<const db::SqliteProfile> hostSqliteProfile() {
    static const std::shared_ptr<const db::SqliteProfile> profile = [] {
        auto p = std::make_shared<db::SqliteProfile>();
        p->schemas = schemaNames();
        p->catalog = hostCatalog();
        p->prepare = [](sqlite3* connection, const db::ConnectionContext& context) {
            auto session = std::make_unique<HostSession>();
            session->userName = context.userName;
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
        // The session state (current company, NLS settings, enabled role)
        // lives in the server session; a copy is kept here so that a session
        // the server ended comes back as it was.
        p->prepare = [](PGconn* connection, const db::ConnectionContext& context) {
            postgres::createSessionObjects(connection);
            auto state = std::make_unique<postgres::ServerSessionState>();
            if (const auto* lost = dynamic_cast<const postgres::ServerSessionState*>(context.previous)) {
                postgres::restoreSessionState(connection, *lost);
                *state = *lost;
            }
            return std::unique_ptr<db::ConnectionState>(std::move(state));
        };
        p->remember = [](PGconn* connection, db::ConnectionState* state) {
            if (auto* session = dynamic_cast<postgres::ServerSessionState*>(state)) {
                try {
                    postgres::rememberSessionState(connection, *session);
                } catch (const Exception&) {
                    // The copy stays as it was; the statement itself succeeded.
                }
            }
        };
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
