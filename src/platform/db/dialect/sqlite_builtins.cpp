/*
 * Makes a SQLite connection accept translated Oracle statements by registering scalar functions
 * for TO_CHAR, USER and SYSDATE and by turning off SQLite's reading of double-quoted names as
 * strings. USER and SYSDATE read per-connection values that are handed to SQLite as user data, and
 * SQLite owns and deletes that data. Every failed step throws korva::Exception, and each callback
 * reports its own failures as SQL errors.
 */
#include "sqlite_builtins.h"

#include "number_format.h"

#include "platform/exception.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QString>

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace korva::dialect {

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, so callers may pass a temporary string.
void resultText(sqlite3_context* ctx, const std::string& text) {
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A text argument that holds a number, as Oracle converts it; false otherwise.
bool textAsNumber(const char* text, double& value) {
    // strtod skips leading whitespace, and only trailing blanks are accepted after the number:
    // "12.5  " gives true, while "12abc" and "" give false.
    if (!text) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ') ++end;
    return *end == '\0';
}

void oracleToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* x = argv[0];
    // A NULL value or a NULL mask gives NULL, whatever the other argument holds.
    if (sqlite3_value_type(x) == SQLITE_NULL || (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    int type = sqlite3_value_type(x);
    double real = 0;
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(x));
        // Without a mask, text is returned unchanged; only a masked call has to read it as a
        // number.
        if (argc == 1) {
            sqlite3_result_value(ctx, x);
            return;
        }
        if (!textAsNumber(text, real)) {
            sqlite3_result_error(ctx, "oracle_to_char: the value is not a number", -1);
            return;
        }
        // Text that has been read as a number is then formatted like a stored float.
        type = SQLITE_FLOAT;
    } else if (type == SQLITE_FLOAT) {
        real = sqlite3_value_double(x);
    }
    if (argc == 1) {
        // Integers go through int64 so that large values keep every digit; real stays 0 on this
        // path and is not read.
        resultText(ctx, type == SQLITE_INTEGER ? std::to_string(sqlite3_value_int64(x)) : oracleNumberText(real));
        return;
    }
    std::string mask(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    std::optional<std::string> text = type == SQLITE_INTEGER
                                          ? formatOracleNumber(static_cast<std::int64_t>(sqlite3_value_int64(x)), mask)
                                          : formatOracleNumber(real, mask);
    if (!text) {
        sqlite3_result_error(ctx, "oracle_to_char: number format not supported", -1);
        return;
    }
    resultText(ctx, *text);
}

// USER: the connection's user name.
void oracleUser(sqlite3_context* ctx, int, sqlite3_value**) {
    // The QString is the copy that registerOwning handed to SQLite, and it lives as long as the
    // function does.
    const QByteArray name = static_cast<const QString*>(sqlite3_user_data(ctx))->toUtf8();
    sqlite3_result_text(ctx, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
}

// SYSDATE: the connection's clock, to the second, in the stored date form.
void oracleSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto& clock = *static_cast<const std::function<korva::DateTime()>*>(sqlite3_user_data(ctx));
    // Errors from the clock become SQL errors here, so no C++ exception unwinds through SQLite's C
    // frames.
    try {
        const korva::DateTime now = clock ? clock() : korva::DateTime::fromQDateTime(QDateTime::currentDateTime());
        resultText(ctx, now.toIso().toStdString());
    } catch (const std::exception& e) { sqlite3_result_error(ctx, e.what(), -1); }
}

// Registers a function of no arguments that owns `value`: SQLite deletes it
// with the function (or at once when it refuses the registration).
template <typename T>
void registerOwning(sqlite3* db, const char* name, T value, void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    // Ownership passes to SQLite at release(); the captureless lambda converts to the C destructor
    // pointer that SQLite calls.
    auto owned = std::make_unique<T>(std::move(value));
    const int rc = sqlite3_create_function_v2(db, name, 0, SQLITE_UTF8, owned.release(), fn, nullptr, nullptr,
                                              [](void* p) { delete static_cast<T*>(p); });
    if (rc != SQLITE_OK)
        throw korva::Exception(QStringLiteral("Cannot register %1: %2")
                                   .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace

void registerOracleBuiltins(sqlite3* db, const ConnectionValues& values) {
    // Runs before any function is registered, so a refusal leaves the connection without the
    // builtins.
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) != SQLITE_OK)
        throw korva::Exception(QStringLiteral("Cannot make double-quoted names identifiers on this connection"));
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // SQLite keys a function by its name and its argument count, so each arity is registered
    // separately. The deterministic and innocuous flags apply only to oracle_to_char; the USER and
    // SYSDATE functions are registered without them.
    for (int argc : {1, 2}) {
        int rc = sqlite3_create_function_v2(db, "oracle_to_char", argc, flags, nullptr, oracleToChar, nullptr, nullptr,
                                            nullptr);
        if (rc != SQLITE_OK)
            throw korva::Exception(
                QStringLiteral("Cannot register oracle_to_char: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
    registerOwning(db, "oracle_user", values.userName, oracleUser);
    registerOwning(db, "oracle_sysdate", values.clock, oracleSysdate);
}

} // namespace korva::dialect
