/*
 * Prepares a host SQLite connection by registering each group of host routines and creating the
 * per-connection temp objects. It also holds the helpers the routine files share for registering
 * functions and for moving text between QString and SQLite values and results.
 */
#include "schema/host_session.h"

#include "host_routines.h"
#include "sqlite_handles.h"

#include "platform/exception.h"

namespace korva::schema {

void prepareConnection(sqlite3* db, HostSession* session) {
    // Both are required, since several groups store the session as the user data of their
    // functions.
    if (!db || !session) throw korva::Exception(QStringLiteral("prepareConnection needs a connection and its session"));
    sqlite::registerSessionRoutines(db, session);
    sqlite::registerRoleRoutine(db, session);
    sqlite::registerErrorMessageRoutine(db);
    sqlite::registerInconsistencyRoutines(db, session);
    sqlite::registerCaseFoldingRoutines(db);
    sqlite::createClausulaIn(db);
    sqlite::createKorvaSession(db);
}

namespace sqlite {

void registerFunction(sqlite3* db, const char* name, int argc, int flags, void* userData, ScalarFunction function) {
    // The three null callbacks make this a scalar function with no destructor for userData. A
    // refusal is thrown with the function's name.
    if (sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | flags, userData, function, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        throwError(db, QStringLiteral("Cannot register the function %1").arg(QString::fromLatin1(name)));
}

QString valueText(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // The length comes from sqlite3_value_bytes, called after sqlite3_value_text has produced the
    // text form, so the whole value is kept even past an embedded NUL.
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this function
    // returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* context, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

} // namespace sqlite
} // namespace korva::schema
