/*
 * Registers korva_set_role, which reads the named role's salt, hash and iteration count from
 * korva.papel, checks the given password against them with verifyPassword and, on a match, marks
 * the session's role as enabled; every failure becomes the statement's error through runRoutine.
 */
#include "host_routines.h"
#include "role_password.h"
#include "routine_guard.h"
#include "sqlite_handles.h"

namespace korva::schema::sqlite {

namespace {

// SET ROLE role IDENTIFIED BY password. Errors name the role, never the password.
void setRole(sqlite3_context* context, int, sqlite3_value** argv) {
    runRoutine(context, [&] {
        sqlite3* db = sqlite3_context_db_handle(context);
        const QString role = valueText(argv[0]);
        StatementPtr stmt =
            prepare(db, QStringLiteral("SELECT sal, hash_senha, iteracoes FROM korva.papel WHERE nome = ?1"));
        bindText(stmt.get(), 1, role);
        if (!step(db, stmt.get())) throw korva::Exception(QStringLiteral("%1 does not exist as a role").arg(role));
        // A role whose hash column is null has nothing to check against, so it is refused before
        // any digest is built.
        if (sqlite3_column_type(stmt.get(), 1) == SQLITE_NULL)
            throw korva::Exception(QStringLiteral("no password for role %1 is configured on this database").arg(role));
        const PasswordDigest digest{columnBlob(stmt.get(), 0), columnBlob(stmt.get(), 1),
                                    sqlite3_column_int(stmt.get(), 2)};
        // A null password is refused outright instead of being read as text and compared.
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL || !verifyPassword(valueText(argv[1]), digest))
            throw korva::Exception(QStringLiteral("invalid password for role %1").arg(role));
        sessionOf(context)->roleEnabled = true;
        sqlite3_result_null(context);
    });
}

} // namespace

void registerRoleRoutine(sqlite3* db, HostSession* session) {
    // SQLITE_DIRECTONLY keeps the function out of triggers and views.
    registerFunction(db, "korva_set_role", 2, SQLITE_DIRECTONLY, session, setRole);
}

} // namespace korva::schema::sqlite
