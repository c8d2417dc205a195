#pragma once

#include "host_routines.h"

#include "platform/exception.h"

#include <exception>

namespace korva::schema::sqlite {

// Runs a routine body inside SQLite's C callback: an exception never crosses
// into the engine, it becomes the statement's error instead.
template <typename Body>
void runRoutine(sqlite3_context* context, Body&& body) noexcept {
    try {
        body();
    } catch (const korva::Exception& e) {
        resultError(context, e.message());
    } catch (const std::exception& e) {
        resultError(context, QString::fromUtf8(e.what()));
    } catch (...) {
        resultError(context, QStringLiteral("unexpected failure in a host routine"));
    }
}

inline HostSession* sessionOf(sqlite3_context* context) {
    return static_cast<HostSession*>(sqlite3_user_data(context));
}

} // namespace korva::schema::sqlite
