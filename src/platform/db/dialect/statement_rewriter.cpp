#include "statement_rewriter.h"

#include "rewriter.h"

namespace korva::dialect {

namespace rewriting {

Translation Rewriter::run() {
    if (ts_.size() == 0) fail("E_EMPTY_STATEMENT", 0, "the statement is empty");
    Translation result;
    if (ts_.isKeyword(0, "SET") && ts_.isKeyword(1, "ROLE")) {
        result.statements.push_back(translateSetRole(ts_, target_, catalog_.setRoleFunction));
        return result;
    }
    // Any other statement with a password (ALTER USER ... IDENTIFIED BY)
    // would carry it in clear text to the database and into its errors.
    for (std::size_t i = 0; i < ts_.size(); ++i)
        if (ts_.isKeyword(i, "IDENTIFIED"))
            fail("E_UNSUPPORTED_STATEMENT", offsetOf(i),
                 "statements with IDENTIFIED BY are only supported as SET ROLE");
    if (ts_.isKeyword(0, "BEGIN") || ts_.isKeyword(0, "DECLARE")) {
        requireBalanced();
        block(result);
    } else {
        std::size_t end = statementEnd();
        if (ts_.isKeyword(0, "SELECT") || ts_.isKeyword(0, "WITH") || ts_.isOp(0, "(")) {
            requireBalanced();
            result.statements.push_back(
                statement(Statement::Kind::Query, end, true, [&](SqlWriter& out) { query(0, end, out); }));
        } else if (ts_.isKeyword(0, "INSERT") || ts_.isKeyword(0, "DELETE") || ts_.isKeyword(0, "UPDATE")) {
            requireBalanced();
            result.statements.push_back(
                statement(Statement::Kind::Dml, end, true, [&](SqlWriter& out) { dml(0, end, out); }));
        } else {
            result.statements.push_back(
                statement(Statement::Kind::Dml, end, true, [&](SqlWriter& out) { passThrough(0, end, out); }));
        }
    }
    result.atomic = result.statements.size() > 1;
    result.warnings = std::move(warnings_);
    return result;
}

void Rewriter::fail(const char* code, std::size_t offset, const std::string& what) const {
    throw TranslationError(code, offset, what, ts_.sql());
}

void Rewriter::requireBalanced() const {
    if (!ts_.balanced()) fail("E_SYNTAX", 0, "parentheses are not balanced");
}

// End of a single statement: a final ";" is dropped; a ";" followed by
// more text would make the database run only the first statement.
std::size_t Rewriter::statementEnd() const {
    std::size_t end = ts_.size();
    if (ts_.isOp(end - 1, ";")) --end;
    for (std::size_t i = 0; i < end; ++i)
        if (ts_.isOp(i, ";")) fail("E_MULTIPLE_STATEMENTS", offsetOf(i), "only one statement may be given");
    return end;
}

} // namespace rewriting

Translation rewriteStatement(std::string_view sql, Target target, const Catalog& catalog) {
    return rewriting::Rewriter(sql, target, catalog).run();
}

} // namespace korva::dialect
