/*
 * Registers mensagem_erro as a native function. It returns the message of the first row of
 * korva.mensagem_erro, by ordem, whose padrao the given text matches with LIKE, and returns the
 * text itself when no pattern matches.
 */
#include "host_routines.h"
#include "routine_guard.h"
#include "sqlite_handles.h"

namespace korva::schema::sqlite {

namespace {

// mensagem_erro(t): the user text of the first matching pattern, else t itself.
void mensagemErro(sqlite3_context* context, int, sqlite3_value** argv) {
    // Null in gives null out, without querying the table.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    runRoutine(context, [&] {
        sqlite3* db = sqlite3_context_db_handle(context);
        StatementPtr stmt = prepare(
            db, QStringLiteral("SELECT mensagem FROM korva.mensagem_erro WHERE ?1 LIKE padrao ORDER BY ordem LIMIT 1"));
        bindValue(stmt.get(), 1, argv[0]);
        if (step(db, stmt.get()))
            sqlite3_result_value(context, sqlite3_column_value(stmt.get(), 0));
        else
            sqlite3_result_value(context, argv[0]);
    });
}

} // namespace

void registerErrorMessageRoutine(sqlite3* db) {
    // No SQLITE_DETERMINISTIC flag here, because the result depends on the current rows of
    // korva.mensagem_erro.
    registerFunction(db, "korva__pkg_erro__mensagem_erro", 1, 0, nullptr, mensagemErro);
}

} // namespace korva::schema::sqlite
