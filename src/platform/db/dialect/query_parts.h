#pragma once

#include "token_stream.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korva::dialect {

// One entry of a comma-separated FROM list, tokens [begin, end).
struct FromItem {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t comma = TokenStream::npos; // the comma before it, if any
    bool ansiJoin = false;                 // holds JOIN syntax
    bool dual = false;                     // DUAL or SYS.DUAL
    std::vector<std::string> names;        // keys it can be referred to by
};

// One top-level AND-term of a WHERE clause, tokens [begin, end). `separator`
// is the WHERE or AND token before it; `dropped` lists parentheses around
// flattened groups that the term leaves behind.
struct Conjunct {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t separator = 0;
    std::vector<std::size_t> dropped;
};

std::vector<FromItem> splitFromItems(const TokenStream& ts, std::size_t begin, std::size_t end);

// Splits at top-level AND (not the AND of BETWEEN), also through redundant
// parentheses: "(p AND q) AND r" gives p, q and r. A parenthesised OR stays one
// term.
std::vector<Conjunct> splitConjuncts(const TokenStream& ts, std::size_t whereToken, std::size_t end);

// Appends `part` to `name`, with `separator` between when `name` is not empty.
inline void appendPart(std::string& name, std::string_view separator, std::string_view part) {
    if (!name.empty()) name += separator;
    name += part;
}

// End of a dotted name starting at i: one past its last part.
std::size_t dottedNameEnd(const TokenStream& ts, std::size_t i);

} // namespace korva::dialect
