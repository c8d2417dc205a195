// Tokens as printed: their trivia, dropped tokens and parameter placeholders.
#include "rewriter.h"

namespace korva::dialect::rewriting {

// Leading trivia of token k, unless a wrapper printed it already.
std::string_view Rewriter::lead(std::size_t k) {
    if (k == leadPrinted_) {
        leadPrinted_ = npos;
        return {};
    }
    return ts_.lead(k);
}

// Prints the leading trivia of k now, ahead of text that wraps it.
void Rewriter::leadFirst(std::size_t k, SqlWriter& out) {
    out.trivia(ts_.lead(k));
    leadPrinted_ = k;
}

void Rewriter::emitToken(std::size_t k, SqlWriter& out, std::string_view text) {
    out.trivia(lead(k));
    out.text(text);
    out.trivia(ts_.trail(k));
}

void Rewriter::dropToken(std::size_t k, SqlWriter& out) {
    out.commentsOf(lead(k));
    out.commentsOf(ts_.trail(k));
}

std::string Rewriter::placeholder(const std::string& name) {
    auto it = params_.find(name);
    std::size_t index;
    if (it != params_.end()) {
        index = it->second;
    } else {
        binds_->push_back(Bind{name, std::nullopt, {}});
        index = binds_->size();
        params_.emplace(name, index);
    }
    std::string mark(1, target_ == Target::SQLite ? '?' : '$');
    return mark += std::to_string(index);
}

std::string Rewriter::rowsPlaceholder(const std::string& table, std::size_t column) {
    // A key no parameter name can take (names are words of the statement).
    // Strings here are appended piece by piece: GCC 12 at -O3 misreads
    // `"literal" + std::string` in this function as an overlapping copy
    // (-Wrestrict).
    std::string key(1, '\x01');
    key += table;
    key += '\x01';
    key += std::to_string(column);
    auto it = params_.find(key);
    std::size_t index;
    if (it != params_.end()) {
        index = it->second;
    } else {
        binds_->push_back(Bind{{}, std::nullopt, ClientColumn{table, column}});
        index = binds_->size();
        params_.emplace(key, index);
    }
    std::string text(1, '$');
    text += std::to_string(index);
    return text;
}

void Rewriter::passThrough(std::size_t begin, std::size_t end, SqlWriter& out) {
    for (std::size_t k = begin; k < end; ++k) {
        if (ts_.isKind(k, Kind::Param))
            emitToken(k, out, placeholder(ts_.at(k).upper));
        else if (ts_.isKind(k, Kind::Colon))
            emitToken(k, out, ":");
        else
            emitToken(k, out, ts_.sql().substr(ts_.at(k).begin, ts_.at(k).end - ts_.at(k).begin));
    }
}

} // namespace korva::dialect::rewriting
