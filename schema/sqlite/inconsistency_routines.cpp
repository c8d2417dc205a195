/*
 * Registers the two PKG_INCONSISTENCIA_CONTABIL routines as zero-argument SQLite functions. Both
 * act on the rows of the connection's user, whose name comes from the HostSession passed as user
 * data. gravaInconsistencia replaces that user's rows in inconsistencia_contabilizacao with a copy
 * of the user's rows in inconsistencia_pendente, and zeraInconsistencia deletes those pending
 * rows. Both return null.
 */
#include "host_routines.h"
#include "routine_guard.h"
#include "sqlite_handles.h"

namespace korva::schema::sqlite {

namespace {

// Each statement passed here has exactly one parameter, ?1, which is bound to the user name.
void runForUser(sqlite3* db, const QString& sql, const QString& user) {
    StatementPtr stmt = prepare(db, sql);
    bindText(stmt.get(), 1, user);
    step(db, stmt.get());
}

// grava_inconsistencia: records the pending inconsistencies of the connection's
// user for review, replacing what an earlier call recorded for that user.
void gravaInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
    runRoutine(context, [&] {
        sqlite3* db = sqlite3_context_db_handle(context);
        const QString& user = sessionOf(context)->userName;
        // The savepoint keeps the delete and the copy together. If the insert fails, the delete is
        // rolled back too and the earlier record stays.
        Savepoint savepoint(db, "korva_grava_inconsistencia");
        runForUser(db, QStringLiteral("DELETE FROM korva_fis.inconsistencia_contabilizacao WHERE usuario = ?1"), user);
        // ORDER BY rowid copies the pending rows in the order they were written.
        runForUser(db,
                   QStringLiteral("INSERT INTO korva_fis.inconsistencia_contabilizacao "
                                  "(codigo_empresa, data, chave, especie, documento, descricao_erro, usuario) "
                                  "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro, usuario "
                                  "FROM korva_fis.inconsistencia_pendente WHERE usuario = ?1 ORDER BY rowid"),
                   user);
        savepoint.release();
        sqlite3_result_null(context);
    });
}

// zera_inconsistencia: the pending posting of the connection's user is cleared.
void zeraInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
    runRoutine(context, [&] {
        runForUser(sqlite3_context_db_handle(context),
                   QStringLiteral("DELETE FROM korva_fis.inconsistencia_pendente WHERE usuario = ?1"),
                   sessionOf(context)->userName);
        sqlite3_result_null(context);
    });
}

} // namespace

void registerInconsistencyRoutines(sqlite3* db, HostSession* session) {
    // SQLITE_DIRECTONLY allows these writing functions only in top-level SQL, never from triggers
    // or views.
    registerFunction(db, "korva_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0, SQLITE_DIRECTONLY, session,
                     gravaInconsistencia);
    registerFunction(db, "korva_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0, SQLITE_DIRECTONLY, session,
                     zeraInconsistencia);
}

} // namespace korva::schema::sqlite
