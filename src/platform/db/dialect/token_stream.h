#pragma once

#include "token.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace korva::dialect {

// The tokens of one statement with the questions the parser asks about them.
// Indexes out of range answer "no", so scans never read past the ends.
class TokenStream {
public:
    TokenStream(std::string_view sql, TokenList list);

    std::string_view sql() const { return sql_; }
    std::size_t size() const { return list_.tokens.size(); }
    const Token& at(std::size_t i) const { return list_.tokens[i]; }
    std::uint32_t tailBegin() const { return list_.tailBegin; }

    std::string_view text(std::size_t i) const;
    std::string_view lead(std::size_t i) const;  // leading trivia
    std::string_view trail(std::size_t i) const; // trailing same-line comments
    std::string_view tail() const;               // trivia after the last token

    bool isOp(std::size_t i, std::string_view op) const;
    bool isKeyword(std::size_t i, std::string_view upperWord) const; // unquoted identifier
    bool isKind(std::size_t i, Token::Kind kind) const { return i < size() && at(i).kind == kind; }
    bool isName(std::size_t i) const { return isKind(i, Token::Kind::Ident) || isKind(i, Token::Kind::QuotedIdent); }

    // Matching ")" of the "(" at i (or the reverse); npos when unbalanced.
    std::size_t match(std::size_t i) const { return i < matches_.size() ? matches_[i] : npos; }
    bool balanced() const { return balanced_; }

    // A "(" that opens a query: "(" then any further "(" then SELECT or WITH.
    bool opensQuery(std::size_t i) const;

    // Key of a name for comparisons: unquoted names in lower case, quoted
    // names as written, except that an all-upper-case quoted name equals the
    // unquoted name.
    std::string nameKey(std::size_t i) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::string_view sql_;
    TokenList list_;
    std::vector<std::size_t> matches_;
    std::vector<bool> opensQuery_;
    bool balanced_ = true;
};

} // namespace korva::dialect
