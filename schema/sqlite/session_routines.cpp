/*
 * Host functions for per-connection session state. get_empresa and set_empresa read and write the
 * current company in the HostSession passed as each function's user data. permissao_empresa checks
 * the session's user against korva.usuario_empresa. set_nls_parameters only sets a flag. All four
 * share the one session given to registerSessionRoutines.
 */
#include "host_routines.h"
#include "routine_guard.h"
#include "sqlite_handles.h"

#include <cmath>

namespace korva::schema::sqlite {

namespace {

void getEmpresa(sqlite3_context* context, int, sqlite3_value**) {
    const std::optional<double>& company = sessionOf(context)->currentCompany;
    // A whole value below 9e15 in magnitude comes back as an integer, so 12.0 reads back as 12.
    // That range lies inside the span where a double holds every integer exactly, so the cast
    // loses nothing. Fractional or larger values stay doubles.
    if (!company)
        sqlite3_result_null(context);
    else if (std::trunc(*company) == *company && std::fabs(*company) < 9.0e15)
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(*company));
    else
        sqlite3_result_double(context, *company);
}

// SET_EMPRESA(x): x becomes the connection's current company; null clears it.
void setEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
    HostSession* session = sessionOf(context);
    // Numeric affinity is applied first, so the text '42' counts as an integer, while text such as
    // 'abc' reaches the error branch.
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: session->currentCompany.reset(); break;
    case SQLITE_INTEGER:
    // Integers are kept as doubles as well, which is why getEmpresa converts them back.
    case SQLITE_FLOAT: session->currentCompany = sqlite3_value_double(argv[0]); break;
    default:
        resultError(context,
                    QStringLiteral("SET_EMPRESA: invalid number '%1' for a company code").arg(valueText(argv[0])));
        return;
    }
    sqlite3_result_null(context);
}

// PERMISSAO_EMPRESA(c): 1 when the connection's user was granted company c.
void permissaoEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
    runRoutine(context, [&] {
        sqlite3* db = sqlite3_context_db_handle(context);
        StatementPtr stmt = prepare(
            db, QStringLiteral("SELECT 1 FROM korva.usuario_empresa WHERE usuario = ?1 AND codigo_empresa = ?2"));
        bindText(stmt.get(), 1, sessionOf(context)->userName);
        bindValue(stmt.get(), 2, argv[0]);
        // Only whether a row exists matters, so several grant rows still give 1; prepare and step
        // errors become the statement's error.
        sqlite3_result_int(context, step(db, stmt.get()) ? 1 : 0);
    });
}

// SET_NLS_PARAMETERS: the embedded server reads numbers and dates in every
// form the module sends, so the procedure only records that it ran.
void setNlsParameters(sqlite3_context* context, int, sqlite3_value**) {
    sessionOf(context)->nlsSet = true;
    sqlite3_result_null(context);
}

} // namespace

void registerSessionRoutines(sqlite3* db, HostSession* session) {
    // The getter and permission check have no flags, so views and triggers may use them; the two
    // setters run only from top-level SQL.
    registerFunction(db, "korva__pkg_korva__get_empresa", 0, 0, session, getEmpresa);
    registerFunction(db, "korva__pkg_korva__set_empresa", 1, SQLITE_DIRECTONLY, session, setEmpresa);
    registerFunction(db, "korva__permissao_empresa", 1, 0, session, permissaoEmpresa);
    registerFunction(db, "korva__set_nls_parameters", 0, SQLITE_DIRECTONLY, session, setNlsParameters);
}

} // namespace korva::schema::sqlite
