#pragma once

#include "platform/db/dialect/translator.h"
#include "schema/host_profile.h"

#include <string_view>

namespace korva::dialect::test {

// Translation with the host database's catalog, as the host's connections use it.
inline Translation translate(std::string_view oracleSql, Target target) {
    return dialect::translate(oracleSql, target, schema::hostCatalog());
}

// The host's catalog for the design notes' vectors, whose fixtures give
// korva.clausula_in columns of their own in a temporary table of the session
// (pg_temp on the server), where the host's connections keep its rows in the
// client.
inline const Catalog& notesCatalog() {
    static const Catalog catalog = [] {
        Catalog c = schema::hostCatalog();
        c.clientKeptTables.clear();
        return c;
    }();
    return catalog;
}

inline Translation translateForNotes(std::string_view oracleSql, Target target) {
    return dialect::translate(oracleSql, target, notesCatalog());
}

} // namespace korva::dialect::test
