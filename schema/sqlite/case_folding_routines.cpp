// upper(x) and lower(x) as the host's server folds text. SQLite's own pair
// changes the letters A to Z only, so Upper("NOME") LIKE '%LINGUIÇA%' would
// never find "linguiça"; registering the same names on the connection
// replaces the built-ins for every statement it runs.
#include "host_routines.h"
#include "routine_guard.h"

#include "platform/text_case.h"

namespace korva::schema::sqlite {
namespace {

template <QString (*Fold)(const QString&)> void foldRoutine(sqlite3_context* context, int, sqlite3_value** argv) {
    runRoutine(context, [&] {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        resultText(context, Fold(valueText(argv[0])));
    });
}

} // namespace

void registerCaseFoldingRoutines(sqlite3* db) {
    constexpr int flags = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    registerFunction(db, "upper", 1, flags, nullptr, &foldRoutine<&korva::foldUpper>);
    registerFunction(db, "lower", 1, flags, nullptr, &foldRoutine<&korva::foldLower>);
}

} // namespace korva::schema::sqlite
