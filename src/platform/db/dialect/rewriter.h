#pragma once

// The rewriter of one statement, private to the dialect library. One class,
// its work split by file: statement kinds (statement_rewriter.cpp), trivia
// and placeholders, expressions and names, queries, DML and blocks.
#include "concat_chains.h"
#include "outer_join_rewriter.h"
#include "query_parts.h"
#include "set_role.h"
#include "sql_writer.h"
#include "token_stream.h"
#include "tokenizer.h"
#include "translator.h"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korva::dialect::rewriting {

using Kind = Token::Kind;
inline constexpr std::size_t npos = TokenStream::npos;
inline constexpr int maxNesting = 200;
inline constexpr std::size_t postgresNameLimit = 63;

class Rewriter {
public:
    Rewriter(std::string_view sql, Target target, const Catalog& catalog)
        : ts_(sql, tokenize(sql)), target_(target), catalog_(catalog) {}

    Translation run();

private:
    [[noreturn]] void fail(const char* code, std::size_t offset, const std::string& what) const;
    std::size_t offsetOf(std::size_t i) const { return i < ts_.size() ? ts_.at(i).begin : ts_.sql().size(); }

    void requireBalanced() const;

    // End of a single statement: a final ";" is dropped; a ";" followed by
    // more text would make the database run only the first statement.
    std::size_t statementEnd() const;

    template <class Body>
    // One output statement with its own parameter numbering. For the whole
    // text (not an element of a block) the comments after `end` are kept.
    Statement statement(Statement::Kind kind, std::size_t end, bool wholeText, Body body) {
        Statement st{kind, {}, {}, {}};
        binds_ = &st.binds;
        params_.clear();
        SqlWriter out;
        body(out);
        if (wholeText) {
            for (std::size_t i = end; i < ts_.size(); ++i) // the dropped ";"
                dropToken(i, out);
            out.commentsOf(ts_.tail());
        }
        st.sql = out.finish();
        st.change = std::exchange(change_, std::nullopt);
        binds_ = nullptr;
        return st;
    }

    // Trivia and placeholders (rewriter_tokens.cpp)

    // Leading trivia of token k, unless a wrapper printed it already.
    std::string_view lead(std::size_t k);
    // Prints the leading trivia of k now, ahead of text that wraps it.
    void leadFirst(std::size_t k, SqlWriter& out);

    void emitToken(std::size_t k, SqlWriter& out) { emitToken(k, out, ts_.text(k)); }
    void emitToken(std::size_t k, SqlWriter& out, std::string_view text);
    void dropToken(std::size_t k, SqlWriter& out);

    std::string placeholder(const std::string& name);
    // The placeholder of one column of a table the client keeps, bound as an
    // array; one per column and statement, however often the table is read.
    std::string rowsPlaceholder(const std::string& table, std::size_t column);

    void passThrough(std::size_t begin, std::size_t end, SqlWriter& out);

    // Expressions: concatenation chains and name mapping (rewriter_expressions.cpp)

    void prepareChains();

    void emitRange(std::size_t begin, std::size_t end, SqlWriter& out, bool stripMarks, std::size_t noChainAt = npos);

    std::size_t emitAt(std::size_t k, std::size_t end, SqlWriter& out, bool stripMarks, bool noChain);

    void emitChain(const ConcatChain& chain, SqlWriter& out, bool stripMarks);

    enum class Routine { None, Schema, Package };

    // What a dotted name [k, nameEnd) names, given whether "(" follows.
    Routine routineKind(std::size_t k, std::size_t nameEnd, bool call) const;

    // A name starting a dotted reference: routines, session-private tables,
    // USER, SYSDATE and the renamed functions; anything else as written.
    std::size_t emitName(std::size_t k, std::size_t end, SqlWriter& out);
    // Token k alone as an item of a select list (ROWID's label on PostgreSQL).
    bool selectListItem(std::size_t k) const;

    // PostgreSQL folds unquoted names to lower case, Oracle to upper case: a
    // quoted upper-case reference ("CODIGO") is printed as the unquoted name.
    // Aliases (after AS or right after an expression) keep their quotes, so
    // result labels stay exact.
    std::string_view nameText(std::size_t i);

    // Queries and their outer joins (rewriter_queries.cpp)

    struct Nesting {
        Nesting(Rewriter& r, std::size_t at) : r_(r) {
            if (++r_.nesting_ > maxNesting) r_.fail("E_TOO_DEEP", r_.offsetOf(at), "the statement nests too deeply");
        }
        ~Nesting() { --r_.nesting_; }
        Rewriter& r_;
    };

    bool isSetOperator(std::size_t i) const;

    std::size_t skipParens(std::size_t i) const;

    void query(std::size_t begin, std::size_t end, SqlWriter& out);

    void branch(std::size_t begin, std::size_t end, SqlWriter& out);

    void orderByClause(std::size_t orderTok, std::size_t end, SqlWriter& out);

    // Oracle sorts NULLs last ascending and first descending; SQLite does
    // the opposite unless told.
    void orderItem(std::size_t begin, std::size_t end, SqlWriter& out);

    std::size_t findKeyword(std::size_t begin, std::size_t end, std::initializer_list<const char*> words) const;

    bool hasOwnMarks(std::size_t begin, std::size_t end) const;

    void selectBlock(std::size_t begin, std::size_t end, SqlWriter& out);
    // A FROM list as written, each sub-select without a name given one on
    // PostgreSQL (15 requires it, Oracle does not).
    void fromList(std::size_t from, std::size_t fromEnd, const std::vector<FromItem>& items, SqlWriter& out);
    bool unnamedSubquery(const FromItem& item) const;
    void nameSubquery(SqlWriter& out);

    // INSERT, UPDATE, DELETE (rewriter_dml.cpp)

    void dml(std::size_t begin, std::size_t end, SqlWriter& out);

    // DELETE [FROM] table [alias] ...: FROM is required by both targets and
    // SQLite requires AS before the alias.
    void deleteStatement(std::size_t begin, std::size_t end, SqlWriter& out);
    // INSERT ... VALUES into a session-private table on PostgreSQL; false when
    // the statement is of another shape.
    bool sessionPrivateInsert(std::size_t begin, std::size_t end, SqlWriter& out);

    // Tables the client keeps for the session (rewriter_client_tables.cpp)

    // The columns of `table` when the client keeps its rows on this target.
    const std::vector<SessionColumn>* clientKept(const std::string& table) const;
    // A read of a kept table named at k (schema.table, [nameEnd) after it),
    // with the alias that follows within `end`: the client's rows as a table
    // function. Returns the token after the alias.
    std::size_t clientRowsReference(std::size_t k, std::size_t nameEnd, std::size_t end, SqlWriter& out);
    // INSERT, UPDATE or DELETE of a kept table: the SELECT that works the
    // change out. False when the statement changes no kept table.
    bool clientChange(std::size_t begin, std::size_t end, SqlWriter& out);

    // Anonymous blocks (rewriter_blocks.cpp)

    [[noreturn]] void unsupportedPlsql(std::size_t at, const std::string& what) const;

    void block(Translation& result);

    void blockElement(std::size_t begin, std::size_t end, Translation& result);

    // State of one rewrite
    TokenStream ts_;
    Target target_;
    const Catalog& catalog_;
    std::vector<ConcatChain> chains_;
    std::vector<std::size_t> chainAt_;
    bool chainsReady_ = false;
    std::vector<Bind>* binds_ = nullptr;
    std::optional<ClientChange> change_;
    std::map<std::string, std::size_t> params_;
    std::vector<std::string> warnings_;
    int nesting_ = 0;
    int subqueryNames_ = 0;
    std::size_t leadPrinted_ = npos;
    std::size_t procedureAt_ = npos;
    std::string folded_;
};

} // namespace korva::dialect::rewriting
