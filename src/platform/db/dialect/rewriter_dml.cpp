// INSERT, UPDATE and DELETE.
#include "rewriter.h"

namespace korva::dialect::rewriting {

void Rewriter::dml(std::size_t begin, std::size_t end, SqlWriter& out)
{
    if (ts_.isKeyword(begin, "DELETE")) {
        deleteStatement(begin, end, out);
    } else if (ts_.isKeyword(begin, "INSERT")) {
        std::size_t select = findKeyword(begin + 1, end, {"SELECT", "WITH"});
        if (select != npos) {
            emitRange(begin, select, out, false);
            query(select, end, out);
        } else {
            emitRange(begin, end, out, false);
        }
    } else {
        emitRange(begin, end, out, false);
    }
}

// DELETE [FROM] table [alias] ...: FROM is required by both targets and
// SQLite requires AS before the alias.
void Rewriter::deleteStatement(std::size_t begin, std::size_t end, SqlWriter& out)
{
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
        if (k < end && ts_.isName(k) && !ts_.isKeyword(k, "WHERE") && !ts_.isKeyword(k, "RETURNING")
            && !ts_.isKeyword(k, "LOG")) {
            out.text(" AS");
            emitToken(k++, out);
        }
    }
    emitRange(k, end, out, false);
}

} // namespace korva::dialect::rewriting
