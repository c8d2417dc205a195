// Anonymous blocks: one statement per procedure call or DML.
#include "rewriter.h"

#include <set>

namespace korva::dialect::rewriting {

void Rewriter::unsupportedPlsql(std::size_t at, const std::string& what) const {
    fail("E_UNSUPPORTED_PLSQL", offsetOf(at), what);
}

void Rewriter::block(Translation& result) {
    if (ts_.isKeyword(0, "DECLARE"))
        unsupportedPlsql(0, "blocks with declarations are not supported; only procedure calls and DML");
    std::size_t last = ts_.size();
    // A final ";" and then a label after END are stripped, so "... END main;" ends at END. A
    // trailing name that is itself END is not taken as a label.
    if (ts_.isOp(last - 1, ";")) --last;
    if (last >= 2 && ts_.isName(last - 1) && ts_.isKeyword(last - 2, "END") && !ts_.isKeyword(last - 1, "END"))
        --last; // END label
    if (last < 2 || !ts_.isKeyword(last - 1, "END"))
        unsupportedPlsql(last ? last - 1 : 0, "the block does not end with END");
    // bodyEnd is the END token; elements run from token 1, past the block's first token, up to it.
    const std::size_t bodyEnd = last - 1;

    std::size_t elementBegin = 1;
    for (std::size_t i = 1; i < bodyEnd; ++i) {
        i = skipParens(i);
        if (i >= bodyEnd) break;
        if (!ts_.isOp(i, ";")) continue;
        // Each ";" ends an element [elementBegin, i). "BEGIN p; DELETE FROM t; END" gives [1, 2)
        // and [3, 6).
        blockElement(elementBegin, i, result);
        elementBegin = i + 1;
    }
    if (elementBegin < bodyEnd) unsupportedPlsql(elementBegin, "a statement of the block is not ended by ';'");
}

void Rewriter::blockElement(std::size_t begin, std::size_t end, Translation& result) {
    // Empty elements from ";;" and a lone NULL produce no statement.
    if (begin >= end) return;
    if (ts_.isKeyword(begin, "NULL") && end == begin + 1) return;
    if (ts_.isKeyword(begin, "DELETE") || ts_.isKeyword(begin, "INSERT") || ts_.isKeyword(begin, "UPDATE")) {
        result.statements.push_back(
            statement(Statement::Kind::Dml, end, false, [&](SqlWriter& out) { dml(begin, end, out); }));
        return;
    }
    static const std::set<std::string> plsqlWords = {
        "IF",        "BEGIN",   "DECLARE", "LOOP",     "FOR",       "WHILE",  "CASE", "RETURN", "EXIT",  "RAISE",
        "GOTO",      "EXECUTE", "COMMIT",  "ROLLBACK", "SAVEPOINT", "SELECT", "OPEN", "FETCH",  "CLOSE", "PRAGMA",
        "EXCEPTION", "ELSE",    "ELSIF",   "END",      "MERGE",     "WITH",   "SET",  "LOCK",   "NULL",  "CONTINUE"};
    // Only identifier-kind tokens are checked, by upper-case text, so NULL followed by more tokens
    // is refused.
    bool keyword = ts_.isKind(begin, Kind::Ident) && plsqlWords.count(ts_.at(begin).upper);
    std::size_t nameEnd = ts_.isName(begin) ? dottedNameEnd(ts_, begin) : begin;
    bool bare = nameEnd == end;
    bool withArgs = ts_.isOp(nameEnd, "(") && ts_.match(nameEnd) == end - 1;
    // The element must be a dotted name, either alone or followed by one argument list that ends
    // the element.
    if (keyword || nameEnd == begin || (!bare && !withArgs))
        unsupportedPlsql(begin, "only procedure calls, DELETE, INSERT, UPDATE and NULL are supported in a block");
    result.statements.push_back(statement(Statement::Kind::Call, end, false, [&](SqlWriter& out) {
        out.text(target_ == Target::SQLite ? "SELECT " : "CALL ");
        procedureAt_ = begin; // a procedure call even without parentheses
        emitRange(begin, end, out, false);
        procedureAt_ = npos;
        // A bare name that routineKind does not report as a routine gets "()".
        if (bare && routineKind(begin, nameEnd, true) == Routine::None) out.text("()");
    }));
}

} // namespace korva::dialect::rewriting
