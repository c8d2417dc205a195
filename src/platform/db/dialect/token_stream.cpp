/*
 * Wraps one statement's tokens and precomputes, in the constructor, the answers the parser asks
 * most often. Parentheses are paired with a stack, and a second pass works out which "(" opens a
 * query. Every index query checks its range, and text accessors slice the original SQL without
 * copying, so the SQL must outlive the stream.
 */
#include "token_stream.h"

#include <cctype>

namespace korva::dialect {

TokenStream::TokenStream(std::string_view sql, TokenList list) : sql_(sql), list_(std::move(list)) {
    matches_.assign(size(), npos);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < size(); ++i) {
        if (isOp(i, "(")) {
            open.push_back(i);
        } else if (isOp(i, ")")) {
            // A stray ")" keeps npos as its match and marks the stream unbalanced; an unclosed "("
            // is caught after the loop.
            if (open.empty()) {
                balanced_ = false;
                continue;
            }
            matches_[i] = open.back();
            matches_[open.back()] = i;
            open.pop_back();
        }
    }
    if (!open.empty()) balanced_ = false;
    // Right to left, so that runs of "(" cost one pass.
    opensQuery_.assign(size() + 1, false);
    for (std::size_t i = size(); i-- > 0;)
        opensQuery_[i] = isOp(i, "(") && (isKeyword(i + 1, "SELECT") || isKeyword(i + 1, "WITH") || opensQuery_[i + 1]);
}

std::string_view TokenStream::text(std::size_t i) const {
    const Token& t = at(i);
    // Starts at textBegin, so an N'...' string is printed without its N.
    return sql_.substr(t.textBegin, t.end - t.textBegin);
}

std::string_view TokenStream::lead(std::size_t i) const {
    const Token& t = at(i);
    return sql_.substr(t.leadBegin, t.begin - t.leadBegin);
}

std::string_view TokenStream::trail(std::size_t i) const {
    const Token& t = at(i);
    return sql_.substr(t.end, t.trailEnd - t.end);
}

std::string_view TokenStream::tail() const { return sql_.substr(list_.tailBegin); }

bool TokenStream::isOp(std::size_t i, std::string_view op) const {
    return i < size() && at(i).kind == Token::Kind::Op && text(i) == op;
}

bool TokenStream::isKeyword(std::size_t i, std::string_view upperWord) const {
    return i < size() && at(i).kind == Token::Kind::Ident && at(i).upper == upperWord;
}

bool TokenStream::opensQuery(std::size_t i) const { return i < size() && opensQuery_[i]; }

std::string TokenStream::nameKey(std::size_t i) const {
    const Token& t = at(i);
    // Unquoted name: its own text lower-cased.
    if (t.kind == Token::Kind::Ident) {
        std::string key(text(i));
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }
    std::string_view body = text(i);
    if (t.kind == Token::Kind::QuotedIdent && body.size() >= 2) body = body.substr(1, body.size() - 2);
    std::string key(body);
    // A quoted name that is empty or holds a lower-case letter, a quote or a blank keeps its case:
    // "EMP" becomes emp and equals EMP unquoted, while "Emp" stays Emp.
    bool allUpper = !key.empty();
    for (char c : key)
        if (std::islower(static_cast<unsigned char>(c)) || c == '"' || c == ' ') allUpper = false;
    if (allUpper)
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace korva::dialect
