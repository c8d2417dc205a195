#pragma once

#include <libpq-fe.h>

#include <memory>

namespace korva::db::postgres {

// Owns one server connection; finishes it once.
struct ConnectionFinisher {
    void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};
using ConnectionHandle = std::unique_ptr<PGconn, ConnectionFinisher>;

// Owns one result; clears it once.
struct ResultClearer {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using ResultHandle = std::unique_ptr<PGresult, ResultClearer>;

// Owns the option array of a parsed connection string; frees it once.
struct ConninfoFreer {
    void operator()(PQconninfoOption* options) const noexcept { PQconninfoFree(options); }
};
using ConninfoHandle = std::unique_ptr<PQconninfoOption, ConninfoFreer>;

} // namespace korva::db::postgres
