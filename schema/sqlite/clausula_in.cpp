#include "host_routines.h"
#include "routine_guard.h"
#include "server_text_conversion.h"
#include "sqlite_handles.h"

namespace korva::schema::sqlite {

namespace {

// The module writes NUMERO as text; the server reads it as a number.
void textToNumber(sqlite3_context* context, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(context); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_double(context, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    const QString text = valueText(argv[0]);
    if (const std::optional<double> number = numberFromServerText(text))
        sqlite3_result_double(context, *number);
    else
        resultError(context, QStringLiteral("invalid number '%1' for KORVA.CLAUSULA_IN.NUMERO").arg(text));
}

// The module writes DATA as text; the server stores it in the date form.
void textToDate(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = valueText(argv[0]);
    if (const std::optional<QString> date = isoDateFromServerText(text))
        resultText(context, *date);
    else
        resultError(context, QStringLiteral("invalid date '%1' for KORVA.CLAUSULA_IN.DATA").arg(text));
}

// Rows of KORVA.CLAUSULA_IN belong to the connection that wrote them: they live
// in temp objects. The view converts on insert, as the server would; a delete
// through the view removes the matching rows (identical rows cannot be told
// apart by any condition, so removing all of them is exact).
const char* const kTempObjects = R"sql(
CREATE TEMP TABLE clausula_in_linha (
    chave    INTEGER NOT NULL,
    numero   REAL,
    data     TEXT CHECK (datetime(julianday(data)) IS data),
    caracter TEXT
) STRICT;
CREATE INDEX temp.clausula_in_linha_chave ON clausula_in_linha (chave, numero);
CREATE TEMP VIEW clausula_in (chave, numero, data, caracter) AS
    SELECT chave, numero, data, caracter FROM clausula_in_linha;
CREATE TEMP TRIGGER clausula_in_insere INSTEAD OF INSERT ON clausula_in
BEGIN
    INSERT INTO clausula_in_linha (chave, numero, data, caracter)
    VALUES (NEW.chave, korva_texto_numero(NEW.numero), korva_texto_data(NEW.data), NEW.caracter);
END;
CREATE TEMP TRIGGER clausula_in_apaga INSTEAD OF DELETE ON clausula_in
BEGIN
    DELETE FROM clausula_in_linha
     WHERE chave IS OLD.chave AND numero IS OLD.numero AND data IS OLD.data AND caracter IS OLD.caracter;
END;
)sql";

} // namespace

void createClausulaIn(sqlite3* db) {
    constexpr int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    registerFunction(db, "korva_texto_numero", 1, pure, nullptr, textToNumber);
    registerFunction(db, "korva_texto_data", 1, pure, nullptr, textToDate);
    exec(db, QString::fromUtf8(kTempObjects));
}

} // namespace korva::schema::sqlite
