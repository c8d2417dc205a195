// Session-private tables whose rows the client keeps (PostgreSQL): a read
// becomes the client's rows as a table function over bound arrays, a change a
// SELECT that the server works out without writing and the client applies.
#include "rewriter.h"

#include <string>
#include <utility>
#include <vector>

namespace korva::dialect::rewriting {

namespace {

// The column that numbers the client's rows (from 1) in a change's SELECT,
// and in a read whose statement asks for ROWID: named as the server's row
// address, which is what ROWID becomes there, so "ROWID = :r" finds a row
// again as it does in a table of the server.
constexpr const char* kRowNumber = "ctid";

} // namespace

const std::vector<SessionColumn>* Rewriter::clientKept(const std::string& table) const {
    if (target_ != Target::PostgreSQL) return nullptr;
    const auto it = catalog_.clientKeptTables.find(table);
    return it == catalog_.clientKeptTables.end() ? nullptr : &it->second;
}

namespace {

// "unnest($1::integer[], ...) [WITH ORDINALITY] AS alias(col, ...[, row])".
template <class Placeholder>
std::string rowsFunction(const std::vector<SessionColumn>& columns, const std::string& alias, bool numbered,
                         Placeholder placeholder) {
    std::string text = "unnest(";
    std::string names;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) {
            text += ", ";
            names += ", ";
        }
        text += placeholder(c) + "::" + columns[c].serverType + "[]";
        names += columns[c].name;
    }
    text += numbered ? ") WITH ORDINALITY AS " : ") AS ";
    text += alias + "(" + names;
    if (numbered) text += std::string(", ") + kRowNumber;
    return text + ")";
}

} // namespace

std::size_t Rewriter::clientRowsReference(std::size_t k, std::size_t nameEnd, std::size_t end, SqlWriter& out) {
    const std::string table = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
    const std::vector<SessionColumn>& columns = *clientKept(table);
    // The alias as written (AS optional), else the table's own name, so that
    // table.column references keep working.
    std::size_t next = nameEnd;
    std::string alias = ts_.nameKey(k + 2);
    if (next + 1 < end && ts_.isKeyword(next, "AS") && ts_.isName(next + 1)) {
        alias = std::string(ts_.text(next + 1));
        next += 2;
    } else if (next < end && ts_.isName(next) && !isClauseWord(ts_, next)) {
        alias = std::string(ts_.text(next));
        next += 1;
    }
    // Numbered only where ROWID is asked for: "SELECT *" gives the table's columns.
    bool rowId = false;
    for (std::size_t i = 0; i < ts_.size() && !rowId; ++i) rowId = ts_.isKeyword(i, "ROWID");
    out.trivia(lead(k));
    out.text(rowsFunction(columns, alias, rowId, [&](std::size_t c) { return rowsPlaceholder(table, c); }));
    out.trivia(ts_.trail(next - 1));
    return next;
}

bool Rewriter::clientChange(std::size_t begin, std::size_t end, SqlWriter& out) {
    std::size_t k = begin + 1;
    ClientChange change;
    if (ts_.isKeyword(begin, "INSERT")) {
        change.operation = ClientChange::Operation::Insert;
        if (!ts_.isKeyword(k++, "INTO")) return false;
    } else if (ts_.isKeyword(begin, "DELETE")) {
        change.operation = ClientChange::Operation::Delete;
        if (ts_.isKeyword(k, "FROM")) ++k;
    } else if (ts_.isKeyword(begin, "UPDATE")) {
        change.operation = ClientChange::Operation::Update;
    } else {
        return false;
    }
    if (!ts_.isName(k) || !ts_.isOp(k + 1, ".") || !ts_.isName(k + 2) || ts_.isOp(k + 3, ".")) return false;
    change.table = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
    const std::vector<SessionColumn>* kept = clientKept(change.table);
    if (kept == nullptr) return false;
    const std::vector<SessionColumn>& columns = *kept;
    k += 3;

    const auto unsupported = [&](std::size_t at) {
        fail("E_UNSUPPORTED_STATEMENT", offsetOf(at),
             "a session-private table kept by the client takes INSERT ... VALUES, UPDATE ... SET column = value "
             "and DELETE, the last two with an optional WHERE");
    };
    const auto columnIndex = [&](std::size_t at) {
        const std::string name = ts_.nameKey(at);
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].name == name) return c;
        fail("E_UNKNOWN_COLUMN", offsetOf(at), "column " + name + " is not a column of " + change.table);
    };
    // "CAST((value) AS type)": the server converts as a stored value would be.
    const auto castValue = [&](std::size_t first, std::size_t last, std::size_t column, bool inserted) {
        if (first >= last) unsupported(first);
        const auto conversion = catalog_.insertConversions.find(change.table + "." + columns[column].name);
        const bool converted = inserted && conversion != catalog_.insertConversions.end();
        leadFirst(first, out);
        out.text(converted ? "CAST(" + conversion->second + "((" : std::string("CAST(("));
        emitRange(first, last, out, false);
        out.text(converted ? ")::text) AS " : ") AS ");
        out.text(columns[column].serverType + ")");
    };
    // Splits [first, last) at the commas outside parentheses.
    const auto items = [&](std::size_t first, std::size_t last) {
        std::vector<std::pair<std::size_t, std::size_t>> found;
        std::size_t from = first;
        for (std::size_t i = first; i <= last; ++i) {
            if (i == last || ts_.isOp(i, ",")) {
                found.emplace_back(from, i);
                from = i + 1;
            } else if (ts_.isOp(i, "(")) {
                i = ts_.match(i);
                if (i == npos || i >= last) unsupported(from);
            }
        }
        return found;
    };

    if (change.operation == ClientChange::Operation::Insert) {
        if (ts_.isOp(k, "(")) {
            const std::size_t close = ts_.match(k);
            if (close == npos || close >= end) unsupported(k);
            for (const auto& [first, last] : items(k + 1, close)) {
                if (last != first + 1 || !ts_.isName(first)) unsupported(first);
                change.columns.push_back(columnIndex(first));
            }
            k = close + 1;
        } else {
            for (std::size_t c = 0; c < columns.size(); ++c) change.columns.push_back(c);
        }
        if (!ts_.isKeyword(k, "VALUES")) unsupported(k);
        for (std::size_t i = begin; i <= k; ++i) dropToken(i, out);
        // Each row of VALUES a SELECT of its own, in order.
        for (std::size_t open = k + 1;;) {
            const std::size_t close = ts_.isOp(open, "(") ? ts_.match(open) : npos;
            if (close == npos || close >= end) unsupported(open);
            const auto values = items(open + 1, close);
            if (values.size() != change.columns.size()) unsupported(open);
            dropToken(open, out);
            out.text(open == k + 1 ? "SELECT" : " UNION ALL SELECT");
            for (std::size_t v = 0; v < values.size(); ++v) {
                if (v > 0) out.text(",");
                castValue(values[v].first, values[v].second, change.columns[v], true);
                if (values[v].second < close) dropToken(values[v].second, out); // the ","
            }
            dropToken(close, out);
            if (close + 1 == end) break;
            if (!ts_.isOp(close + 1, ",")) unsupported(close + 1);
            dropToken(close + 1, out);
            open = close + 2;
        }
        change_ = std::move(change);
        return true;
    }

    // UPDATE and DELETE: [alias] [SET ...] [WHERE ...] over the numbered rows.
    std::string alias = ts_.nameKey(k - 1);
    for (std::size_t i = begin; i < k; ++i) dropToken(i, out);
    if (ts_.isKeyword(k, "AS") && ts_.isName(k + 1)) {
        dropToken(k, out);
        alias = std::string(ts_.text(k + 1));
        dropToken(k + 1, out);
        k += 2;
    } else if (k < end && ts_.isName(k) && !ts_.isKeyword(k, "SET") && !ts_.isKeyword(k, "WHERE")) {
        alias = std::string(ts_.text(k));
        dropToken(k, out);
        ++k;
    }
    if (const std::size_t returning = findKeyword(k, end, {"RETURNING"}); returning != npos) unsupported(returning);
    const std::size_t where = findKeyword(k, end, {"WHERE"});
    const std::size_t setEnd = where == npos ? end : where;
    out.text(std::string("SELECT ") + kRowNumber);
    if (change.operation == ClientChange::Operation::Update) {
        if (!ts_.isKeyword(k, "SET")) unsupported(k);
        dropToken(k, out);
        for (const auto& [first, last] : items(k + 1, setEnd)) {
            if (last < first + 3 || !ts_.isName(first) || !ts_.isOp(first + 1, "=")) unsupported(first);
            change.columns.push_back(columnIndex(first));
            dropToken(first, out);
            dropToken(first + 1, out);
            out.text(",");
            castValue(first + 2, last, change.columns.back(), false);
            if (last < setEnd) dropToken(last, out); // the ","
        }
    } else if (k != setEnd) {
        unsupported(k);
    }
    out.text(" FROM ");
    out.text(rowsFunction(columns, alias, true, [&](std::size_t c) { return rowsPlaceholder(change.table, c); }));
    emitRange(setEnd, end, out, false);
    change_ = std::move(change);
    return true;
}

} // namespace korva::dialect::rewriting
