#pragma once

#include <compare>
#include <string>
#include <vector>

namespace korva::dialect {

// A unique key of the database that an equivalent statement relies on: no two
// rows of schema.table agree on `columns`. A key declared on any of those
// columns alone holds for all of them. Names in lower case, as the statements
// write them.
struct UniqueKey {
    std::string schema;
    std::string table;
    std::vector<std::string> columns;
    // Whether the key must hold among NULLs too. A statement that only joins
    // on the columns never meets a row whose key is NULL (NULL equals
    // nothing), but one that groups or sorts by them puts all NULLs together:
    // then the declared key's columns must be NOT NULL (or its NULLs not
    // distinct).
    bool withNulls = false;

    friend auto operator<=>(const UniqueKey&, const UniqueKey&) = default;
};

using UniqueKeys = std::vector<UniqueKey>;

} // namespace korva::dialect
