/*
 * Finds the operands of each "||" chain in a token stream and refuses chains whose evaluation
 * order would differ between dialects. findConcatChains walks the tokens and, for each "||" not
 * yet in a chain, scans left with leftOperandBegin and right with rightOperandEnd. Both scans
 * treat parentheses and CASE ... END as one unit and stop at comparisons, separators, clause words
 * or another "||". Both throw TranslationError when a binary "+" or "-" sits at the same level.
 */
#include "concat_chains.h"

#include "translation_error.h"

#include <set>
#include <string>

namespace korva::dialect {

namespace {

using Kind = Token::Kind;

// Besides comparisons, the list holds the separators ",", ";", ":=" and "=>", which also bound an
// operand.
bool isComparison(const TokenStream& ts, std::size_t i) {
    for (const char* op : {"=", "<", ">", "<=", ">=", "<>", "!=", "^=", ",", ";", ":=", "=>"})
        if (ts.isOp(i, op)) return true;
    return false;
}

// Token that can end an operand: a name, literal, parameter, ")" or END.
bool endsOperand(const TokenStream& ts, std::size_t i) {
    if (i >= ts.size()) return false;
    switch (ts.at(i).kind) {
    // END and NULL end an operand; any other clause word does not.
    case Kind::Ident: return ts.isKeyword(i, "END") || ts.isKeyword(i, "NULL") || !isClauseWord(ts, i);
    case Kind::QuotedIdent:
    case Kind::String:
    case Kind::Number:
    case Kind::Param:
    case Kind::OuterMark: return true;
    case Kind::Op: return ts.isOp(i, ")");
    default: return false;
    }
}

bool opens(const TokenStream& ts, std::size_t i) { return ts.isOp(i, "(") || ts.isKeyword(i, "CASE"); }
bool closes(const TokenStream& ts, std::size_t i) { return ts.isOp(i, ")") || ts.isKeyword(i, "END"); }
bool isAdditive(const TokenStream& ts, std::size_t i) { return ts.isOp(i, "+") || ts.isOp(i, "-"); }

[[noreturn]] void precedenceError(const TokenStream& ts, std::size_t i) {
    throw TranslationError("E_CONCAT_PRECEDENCE", ts.at(i).begin,
                           "'||' next to '+' or '-' without parentheses; add parentheses to say which comes first",
                           ts.sql());
}

// First token of the operand that ends just before `bar`.
std::size_t leftOperandBegin(const TokenStream& ts, std::size_t bar) {
    std::size_t depth = 0;
    std::size_t j = bar;
    // The scan walks back one token at a time. j is the first token of the operand so far, and
    // depth counts the ")" and END tokens passed whose "(" or CASE has not yet been reached.
    while (j > 0) {
        std::size_t k = j - 1;
        if (closes(ts, k)) {
            ++depth;
        } else if (opens(ts, k)) {
            if (depth == 0) return j;
            --depth;
        } else if (depth == 0) {
            if (isComparison(ts, k) || isClauseWord(ts, k) || ts.isOp(k, "||")) return j;
            if (isAdditive(ts, k)) {
                // A sign is binary when the token before it can end an operand. In "x = a + b ||
                // c" the scan from "||" reaches "+" after "a" and throws. In "x = - b || c" the
                // "-" follows "=" and is taken as a sign.
                if (k > 0 && endsOperand(ts, k - 1)) precedenceError(ts, k);
            }
        }
        j = k;
    }
    return 0;
}

// One past the last token of the operand that starts at `first`.
std::size_t rightOperandEnd(const TokenStream& ts, std::size_t first) {
    std::size_t j = first;
    while (j < ts.size() && isAdditive(ts, j)) ++j; // unary signs
    std::size_t depth = 0;
    bool ended = false; // the previous token can end an operand
    while (j < ts.size()) {
        if (depth > 0) {
            if (opens(ts, j))
                ++depth;
            else if (closes(ts, j))
                --depth;
            // Inside parentheses or CASE, only the token that brings depth back to 0 lets the
            // operand end, so "|| (a) + b" fails at "+".
            ended = depth == 0;
            ++j;
            continue;
        }
        if (opens(ts, j)) {
            ++depth;
            ++j;
            continue;
        }
        if (closes(ts, j) || ts.isOp(j, "||") || isComparison(ts, j) || isClauseWord(ts, j)) return j;
        if (isAdditive(ts, j)) {
            if (ended) precedenceError(ts, j);
            ++j;
            continue;
        }
        // A name right after a complete operand, and not after ".", is taken as its alias: in "a
        // || b total" the operand ends before total.
        if (ended && ts.isName(j) && !ts.isOp(j - 1, ".")) return j; // an alias follows the operand
        ended = endsOperand(ts, j);
        ++j;
    }
    return j;
}

} // namespace

bool isClauseWord(const TokenStream& ts, std::size_t i) {
    static const std::set<std::string, std::less<>> words = {
        "SELECT", "DISTINCT", "UNIQUE", "ALL",       "FROM",      "WHERE",  "AND",       "OR",     "NOT",
        "ON",     "USING",    "WHEN",   "THEN",      "ELSE",      "CASE",   "END",       "BY",     "GROUP",
        "ORDER",  "HAVING",   "UNION",  "MINUS",     "INTERSECT", "EXCEPT", "IN",        "LIKE",   "BETWEEN",
        "IS",     "AS",       "ASC",    "DESC",      "NULLS",     "JOIN",   "LEFT",      "RIGHT",  "INNER",
        "OUTER",  "FULL",     "CROSS",  "SET",       "VALUES",    "INTO",   "PRIOR",     "ESCAPE", "EXISTS",
        "START",  "CONNECT",  "WITH",   "RETURNING", "FOR",       "OVER",   "PARTITION", "FETCH",  "OFFSET",
        "LIMIT",  "ANY",      "SOME",   "BEGIN",     "DECLARE",   "IF",     "LOOP",      "RETURN", "WHILE"};
    // Only unquoted identifiers match, compared by their upper-case form, so a quoted identifier
    // is never a clause word.
    return i < ts.size() && ts.at(i).kind == Token::Kind::Ident && words.count(ts.at(i).upper) > 0;
}

std::vector<ConcatChain> findConcatChains(const TokenStream& ts) {
    std::vector<ConcatChain> chains;
    // used marks each "||" already taken into a chain, so the inner bars of "a || b || c" do not
    // start chains of their own.
    std::vector<bool> used(ts.size(), false);
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (!ts.isOp(i, "||") || used[i]) continue;
        ConcatChain chain;
        std::size_t bar = i;
        // In "a || (b || c) || d" the first chain has the operands a, (b || c) and d. The inner
        // "||" is still unused and later yields its own chain of b and c, because the left scan
        // stops at "(" and the right scan at ")".
        std::size_t first = leftOperandBegin(ts, bar);
        // An empty left operand means "||" follows a boundary such as "(", "=", a clause word or
        // the start of the statement.
        if (first == bar) throw TranslationError("E_SYNTAX", ts.at(bar).begin, "'||' without a left operand", ts.sql());
        chain.operands.emplace_back(first, bar);
        for (;;) {
            used[bar] = true;
            std::size_t end = rightOperandEnd(ts, bar + 1);
            if (end == bar + 1)
                throw TranslationError("E_SYNTAX", ts.at(bar).begin, "'||' without a right operand", ts.sql());
            chain.operands.emplace_back(bar + 1, end);
            if (!ts.isOp(end, "||")) break;
            bar = end;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

} // namespace korva::dialect
