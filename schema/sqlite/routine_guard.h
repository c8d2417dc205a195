#pragma once

#include "host_routines.h"
#include "sqlite_handles.h"

#include "platform/exception.h"

#include <exception>

namespace korva::schema::sqlite {

// Runs a routine body inside SQLite's C callback: an exception never crosses
// into the engine, it becomes the statement's error instead.
template <typename Body> void runRoutine(sqlite3_context* context, Body&& body) noexcept {
    try {
        body();
    } catch (const korva::sqlite::SqliteError& e) {
        // The engine's code goes on to the calling statement, so a damaged or
        // locked file met inside a routine is reported (and its file named)
        // as one met by the statement itself, in the engine's own words.
        resultError(context, e.concernsFile() ? e.engineMessage() : e.message());
        sqlite3_result_error_code(context, e.code());
    } catch (const korva::Exception& e) { resultError(context, e.message()); } catch (const std::exception& e) {
        resultError(context, QString::fromUtf8(e.what()));
    } catch (...) { resultError(context, QStringLiteral("unexpected failure in a host routine")); }
}

inline HostSession* sessionOf(sqlite3_context* context) {
    return static_cast<HostSession*>(sqlite3_user_data(context));
}

} // namespace korva::schema::sqlite
