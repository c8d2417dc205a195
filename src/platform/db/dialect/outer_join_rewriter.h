#pragma once

#include "query_parts.h"

#include <cstddef>
#include <string>
#include <vector>

namespace korva::dialect {

// How one query block's old-style outer joins become ANSI joins: marked
// conjuncts form the ON clause of their optional table, unmarked conjuncts
// stay in WHERE, and the FROM items are put in an order in which every ON
// only names tables to its left (preserved tables first, otherwise the
// written order).
struct OuterJoinPlan {
    bool rewriteFrom = false;                 // false: FROM stays as written
    std::vector<std::size_t> order;           // FROM item indexes in output order
    std::vector<std::vector<std::size_t>> on; // per FROM item: conjunct indexes of its ON
    std::vector<bool> residual;               // per conjunct: stays in WHERE
    std::vector<std::string> warnings;
};

// Plans the rewrite of one block whose WHERE holds "(+)" marks. Throws
// TranslationError for the forms Oracle rejects (mark under OR, IN over
// columns, against a subquery, on two tables, outer-join cycles, mixed with
// ANSI joins) and for marks whose table cannot be told for certain
// (unqualified columns, references to an enclosing block).
OuterJoinPlan planOuterJoins(const TokenStream& ts, const std::vector<FromItem>& items,
                             const std::vector<Conjunct>& conjuncts);

} // namespace korva::dialect
