#pragma once

#include "token_stream.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace korva::dialect {

// A run of operands joined by "||" at one level of an expression.
struct ConcatChain {
    std::vector<std::pair<std::size_t, std::size_t>> operands; // token ranges [first, end)
    std::size_t begin() const { return operands.front().first; }
    std::size_t end() const { return operands.back().second; }
};

// Finds every "||" chain of the statement. Oracle gives "||", "+" and "-" one
// precedence (left to right) while SQLite binds "||" tighter and PostgreSQL
// looser, so a chain next to a binary "+" or "-" without parentheses throws
// TranslationError (E_CONCAT_PRECEDENCE) rather than change the result.
std::vector<ConcatChain> findConcatChains(const TokenStream& ts);

// True for reserved words that end an operand (SELECT, AND, WHEN, AS, ...).
bool isClauseWord(const TokenStream& ts, std::size_t i);

} // namespace korva::dialect
