// INSERT, UPDATE and DELETE.
#include "rewriter.h"

#include <string>
#include <utility>
#include <vector>

namespace korva::dialect::rewriting {

void Rewriter::dml(std::size_t begin, std::size_t end, SqlWriter& out) {
    if (clientChange(begin, end, out)) return;
    if (ts_.isKeyword(begin, "DELETE")) {
        deleteStatement(begin, end, out);
    } else if (ts_.isKeyword(begin, "INSERT")) {
        std::size_t select = findKeyword(begin + 1, end, {"SELECT", "WITH"});
        if (select != npos) {
            emitRange(begin, select, out, false);
            query(select, end, out);
        } else if (target_ != Target::PostgreSQL || !sessionPrivateInsert(begin, end, out)) {
            emitRange(begin, end, out, false);
        }
    } else {
        emitRange(begin, end, out, false);
    }
}

// INSERT INTO <session-private table> (columns) VALUES (values) on
// PostgreSQL: a value for a column the catalog converts goes as text through
// the catalog's function, as the embedded engine's table converts it on
// insert. False when the statement is not of that shape; nothing is written
// then.
bool Rewriter::sessionPrivateInsert(std::size_t begin, std::size_t end, SqlWriter& out) {
    std::size_t k = begin + 1;
    if (!ts_.isKeyword(k, "INTO") || !ts_.isName(k + 1) || !ts_.isOp(k + 2, ".") || !ts_.isName(k + 3)) return false;
    const std::string table = ts_.nameKey(k + 1) + "." + ts_.nameKey(k + 3);
    if (!catalog_.sessionPrivateTables.count(table)) return false;
    const std::size_t columnsOpen = k + 4;
    const std::size_t columnsClose = ts_.isOp(columnsOpen, "(") ? ts_.match(columnsOpen) : npos;
    if (columnsClose == npos || columnsClose >= end || !ts_.isKeyword(columnsClose + 1, "VALUES")) return false;
    const std::size_t valuesOpen = columnsClose + 2;
    const std::size_t valuesClose = ts_.isOp(valuesOpen, "(") ? ts_.match(valuesOpen) : npos;
    if (valuesClose == npos || valuesClose >= end) return false;

    std::vector<std::string> columns;
    for (std::size_t i = columnsOpen + 1; i < columnsClose; ++i) {
        if (ts_.isName(i))
            columns.push_back(ts_.nameKey(i));
        else if (!ts_.isOp(i, ","))
            return false;
    }
    std::vector<std::pair<std::size_t, std::size_t>> values; // [first token, end) of each value
    std::size_t from = valuesOpen + 1;
    for (std::size_t i = from; i <= valuesClose; ++i) {
        if (i == valuesClose || ts_.isOp(i, ",")) {
            values.emplace_back(from, i);
            from = i + 1;
        } else if (ts_.isOp(i, "(")) {
            i = ts_.match(i);
        }
    }
    if (values.size() != columns.size()) return false;

    emitRange(begin, valuesOpen + 1, out, false);
    for (std::size_t v = 0; v < values.size(); ++v) {
        const auto [first, last] = values[v];
        const auto conversion = catalog_.insertConversions.find(table + "." + columns[v]);
        const bool converted = conversion != catalog_.insertConversions.end() && first < last;
        if (converted) {
            leadFirst(first, out);
            out.text(conversion->second + "((");
        }
        emitRange(first, last, out, false);
        if (converted) out.text(")::text)");
        emitToken(last, out); // "," or ")"
    }
    emitRange(valuesClose + 1, end, out, false);
    return true;
}

// DELETE [FROM] table [alias] ...: FROM is required by both targets and
// SQLite requires AS before the alias.
void Rewriter::deleteStatement(std::size_t begin, std::size_t end, SqlWriter& out) {
    emitToken(begin, out);
    std::size_t k = begin + 1;
    if (ts_.isKeyword(k, "FROM") && k < end)
        emitToken(k++, out);
    else
        out.text(" FROM");
    if (k < end && ts_.isName(k)) {
        std::size_t nameEnd = std::min(dottedNameEnd(ts_, k), end);
        emitRange(k, nameEnd, out, false);
        k = nameEnd;
        if (k < end && ts_.isName(k) && !ts_.isKeyword(k, "WHERE") && !ts_.isKeyword(k, "RETURNING") &&
            !ts_.isKeyword(k, "LOG")) {
            out.text(" AS");
            emitToken(k++, out);
        }
    }
    emitRange(k, end, out, false);
}

} // namespace korva::dialect::rewriting
