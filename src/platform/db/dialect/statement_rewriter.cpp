#include "statement_rewriter.h"

#include "concat_chains.h"
#include "outer_join_rewriter.h"
#include "query_parts.h"
#include "set_role.h"
#include "sql_writer.h"
#include "token_stream.h"
#include "tokenizer.h"

#include <cctype>
#include <map>
#include <set>

namespace korva::dialect {

namespace {

using Kind = Token::Kind;
constexpr std::size_t npos = TokenStream::npos;
constexpr int maxNesting = 200;
constexpr std::size_t postgresNameLimit = 63;

class Rewriter {
public:
    Rewriter(std::string_view sql, Target target, const Catalog& catalog)
        : ts_(sql, tokenize(sql)), target_(target), catalog_(catalog)
    {
    }

    Translation run()
    {
        if (ts_.size() == 0)
            fail("E_EMPTY_STATEMENT", 0, "the statement is empty");
        Translation result;
        if (ts_.isKeyword(0, "SET") && ts_.isKeyword(1, "ROLE")) {
            result.statements.push_back(translateSetRole(ts_, target_));
            return result;
        }
        // Any other statement with a password (ALTER USER ... IDENTIFIED BY)
        // would carry it in clear text to the database and into its errors.
        for (std::size_t i = 0; i < ts_.size(); ++i)
            if (ts_.isKeyword(i, "IDENTIFIED"))
                fail("E_UNSUPPORTED_STATEMENT", offsetOf(i), "statements with IDENTIFIED BY are only supported as SET ROLE");
        if (ts_.isKeyword(0, "BEGIN") || ts_.isKeyword(0, "DECLARE")) {
            requireBalanced();
            block(result);
        } else {
            std::size_t end = statementEnd();
            if (ts_.isKeyword(0, "SELECT") || ts_.isKeyword(0, "WITH") || ts_.isOp(0, "(")) {
                requireBalanced();
                result.statements.push_back(statement(Statement::Kind::Query, end, true, [&](SqlWriter& out) {
                    query(0, end, out);
                }));
            } else if (ts_.isKeyword(0, "INSERT") || ts_.isKeyword(0, "DELETE") || ts_.isKeyword(0, "UPDATE")) {
                requireBalanced();
                result.statements.push_back(statement(Statement::Kind::Dml, end, true, [&](SqlWriter& out) {
                    dml(0, end, out);
                }));
            } else {
                result.statements.push_back(statement(Statement::Kind::Dml, end, true, [&](SqlWriter& out) {
                    passThrough(0, end, out);
                }));
            }
        }
        result.atomic = result.statements.size() > 1;
        result.warnings = std::move(warnings_);
        return result;
    }

private:
    [[noreturn]] void fail(const char* code, std::size_t offset, const std::string& what) const
    {
        throw TranslationError(code, offset, what, ts_.sql());
    }
    std::size_t offsetOf(std::size_t i) const { return i < ts_.size() ? ts_.at(i).begin : ts_.sql().size(); }

    void requireBalanced() const
    {
        if (!ts_.balanced())
            fail("E_SYNTAX", 0, "parentheses are not balanced");
    }

    // End of a single statement: a final ";" is dropped; a ";" followed by
    // more text would make the database run only the first statement.
    std::size_t statementEnd() const
    {
        std::size_t end = ts_.size();
        if (ts_.isOp(end - 1, ";"))
            --end;
        for (std::size_t i = 0; i < end; ++i)
            if (ts_.isOp(i, ";"))
                fail("E_MULTIPLE_STATEMENTS", offsetOf(i), "only one statement may be given");
        return end;
    }

    template <class Body>
    // One output statement with its own parameter numbering. For the whole
    // text (not an element of a block) the comments after `end` are kept.
    Statement statement(Statement::Kind kind, std::size_t end, bool wholeText, Body body)
    {
        Statement st{kind, {}, {}};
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
        binds_ = nullptr;
        return st;
    }

    // ---- tokens --------------------------------------------------------

    // Leading trivia of token k, unless a wrapper printed it already.
    std::string_view lead(std::size_t k)
    {
        if (k == leadPrinted_) {
            leadPrinted_ = npos;
            return {};
        }
        return ts_.lead(k);
    }
    // Prints the leading trivia of k now, ahead of text that wraps it.
    void leadFirst(std::size_t k, SqlWriter& out)
    {
        out.trivia(ts_.lead(k));
        leadPrinted_ = k;
    }

    void emitToken(std::size_t k, SqlWriter& out) { emitToken(k, out, ts_.text(k)); }
    void emitToken(std::size_t k, SqlWriter& out, std::string_view text)
    {
        out.trivia(lead(k));
        out.text(text);
        out.trivia(ts_.trail(k));
    }
    void dropToken(std::size_t k, SqlWriter& out)
    {
        out.commentsOf(lead(k));
        out.commentsOf(ts_.trail(k));
    }

    std::string placeholder(const std::string& name)
    {
        auto it = params_.find(name);
        std::size_t index;
        if (it != params_.end()) {
            index = it->second;
        } else {
            binds_->push_back(Bind{name, std::nullopt});
            index = binds_->size();
            params_.emplace(name, index);
        }
        std::string mark(1, target_ == Target::SQLite ? '?' : '$');
        return mark += std::to_string(index);
    }

    void passThrough(std::size_t begin, std::size_t end, SqlWriter& out)
    {
        for (std::size_t k = begin; k < end; ++k) {
            if (ts_.isKind(k, Kind::Param))
                emitToken(k, out, placeholder(ts_.at(k).upper));
            else if (ts_.isKind(k, Kind::Colon))
                emitToken(k, out, ":");
            else
                emitToken(k, out, ts_.sql().substr(ts_.at(k).begin, ts_.at(k).end - ts_.at(k).begin));
        }
    }

    // ---- expressions ---------------------------------------------------

    void prepareChains()
    {
        if (chainsReady_)
            return;
        chains_ = findConcatChains(ts_);
        chainAt_.assign(ts_.size(), npos);
        for (std::size_t i = 0; i < chains_.size(); ++i)
            chainAt_[chains_[i].begin()] = i;
        chainsReady_ = true;
    }

    void emitRange(std::size_t begin, std::size_t end, SqlWriter& out, bool stripMarks, std::size_t noChainAt = npos)
    {
        prepareChains();
        std::size_t k = begin;
        while (k < end)
            k = emitAt(k, end, out, stripMarks, k == noChainAt);
    }

    std::size_t emitAt(std::size_t k, std::size_t end, SqlWriter& out, bool stripMarks, bool noChain)
    {
        if (!noChain && chainAt_[k] != npos && chains_[chainAt_[k]].end() <= end) {
            emitChain(chains_[chainAt_[k]], out, stripMarks);
            return chains_[chainAt_[k]].end();
        }
        const Token& t = ts_.at(k);
        switch (t.kind) {
        case Kind::OuterMark:
            if (!stripMarks)
                fail("E_MARK_OUTSIDE_WHERE", t.begin,
                     "(+) is only allowed in the WHERE clause of the query block that lists its table");
            dropToken(k, out);
            return k + 1;
        case Kind::Param:
            emitToken(k, out, placeholder(t.upper));
            return k + 1;
        case Kind::Colon:
            emitToken(k, out, ":");
            return k + 1;
        case Kind::String:
            // Oracle reads '' as NULL.
            emitToken(k, out, ts_.text(k) == "''" ? std::string_view("NULL") : ts_.text(k));
            return k + 1;
        case Kind::Op:
            if (ts_.opensQuery(k)) {
                std::size_t close = ts_.match(k);
                if (close != npos && close < end) {
                    emitToken(k, out);
                    query(k + 1, close, out);
                    emitToken(close, out);
                    return close + 1;
                }
            }
            emitToken(k, out, ts_.isOp(k, "^=") ? std::string_view("<>") : ts_.text(k));
            return k + 1;
        case Kind::Ident:
        case Kind::QuotedIdent:
            if (!ts_.isOp(k - 1, "."))
                return emitName(k, end, out);
            emitToken(k, out);
            return k + 1;
        default:
            emitToken(k, out);
            return k + 1;
        }
    }

    void emitChain(const ConcatChain& chain, SqlWriter& out, bool stripMarks)
    {
        Nesting guard(*this, chain.begin());
        auto single = [&](std::pair<std::size_t, std::size_t> op, Kind kind) {
            return op.second == op.first + 1 && ts_.isKind(op.first, kind);
        };
        bool hasText = false;
        for (const auto& op : chain.operands)
            hasText = hasText || (single(op, Kind::String) && ts_.text(op.first) != "''");
        // In Oracle a concatenation of nothing but NULLs and '' is NULL.
        leadFirst(chain.begin(), out);
        if (!hasText)
            out.text("NULLIF(");
        if (target_ == Target::PostgreSQL)
            out.text("CONCAT(");
        for (std::size_t i = 0; i < chain.operands.size(); ++i) {
            const auto& op = chain.operands[i];
            if (i > 0) {
                if (target_ == Target::SQLite) {
                    emitToken(op.first - 1, out);
                } else {
                    dropToken(op.first - 1, out);
                    out.text(",");
                }
                leadFirst(op.first, out);
            }
            if (single(op, Kind::String)) {
                emitToken(op.first, out); // '' stays '' here: NULL counts as empty
            } else if (target_ == Target::SQLite) {
                if (single(op, Kind::Number)) {
                    emitRange(op.first, op.second, out, stripMarks, op.first);
                } else {
                    out.text("COALESCE(");
                    emitRange(op.first, op.second, out, stripMarks, op.first);
                    out.text(", '')");
                }
            } else if (single(op, Kind::Param)) {
                out.text("CAST(");
                emitRange(op.first, op.second, out, stripMarks, op.first);
                out.text(" AS text)");
            } else {
                emitRange(op.first, op.second, out, stripMarks, op.first);
            }
        }
        if (target_ == Target::PostgreSQL)
            out.text(")");
        if (!hasText)
            out.text(", '')");
    }

    enum class Routine { None, Schema, Package };

    // What a dotted name [k, nameEnd) names, given whether "(" follows.
    Routine routineKind(std::size_t k, std::size_t nameEnd, bool call) const
    {
        std::size_t parts = (nameEnd - k + 1) / 2;
        if (parts == 3) {
            std::string pkg = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
            if (catalog_.packages.count(pkg) || (call && catalog_.schemas.count(ts_.nameKey(k))))
                return Routine::Package;
        }
        if (parts == 2) {
            std::string name = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
            if (catalog_.routines.count(name) || (call && catalog_.schemas.count(ts_.nameKey(k))))
                return Routine::Schema;
        }
        return Routine::None;
    }

    // A name starting a dotted reference: routines, session-private tables,
    // USER, SYSDATE and the renamed functions; anything else as written.
    std::size_t emitName(std::size_t k, std::size_t end, SqlWriter& out)
    {
        std::size_t nameEnd = std::min(dottedNameEnd(ts_, k), end);
        if ((nameEnd - k) % 2 == 0)
            --nameEnd; // ends with a dot: leave the dot to the caller
        bool call = nameEnd < end && ts_.isOp(nameEnd, "(");
        std::size_t parts = (nameEnd - k + 1) / 2;
        const Token& t = ts_.at(k);

        if (parts == 1 && t.kind == Kind::Ident) {
            if (t.upper == "USER" && !call) {
                emitToken(k, out, target_ == Target::SQLite ? "korva_user()" : "upper(session_user)");
                return k + 1;
            }
            if (t.upper == "SYSDATE" && !call) {
                bool arithmetic = ts_.isOp(k + 1, "+") || ts_.isOp(k + 1, "-")
                    || (k > 0 && (ts_.isOp(k - 1, "+") || ts_.isOp(k - 1, "-")));
                if (arithmetic)
                    fail("E_UNSUPPORTED_DATE_ARITH", t.begin,
                         "date arithmetic on SYSDATE is not supported (the translated value is text)");
                emitToken(k, out, target_ == Target::SQLite ? "korva_sysdate()" : "LOCALTIMESTAMP(0)");
                return k + 1;
            }
            if (call && t.upper == "NVL") {
                emitToken(k, out, "coalesce");
                return k + 1;
            }
            if (call && t.upper == "TO_CHAR" && target_ == Target::SQLite) {
                emitToken(k, out, "oracle_to_char");
                return k + 1;
            }
        }

        // After INTO, FROM, JOIN, UPDATE or TABLE a dotted name is a table,
        // also when "(" follows (INSERT INTO schema.table (columns)).
        bool tablePosition = k > 0
            && (ts_.isKeyword(k - 1, "INTO") || ts_.isKeyword(k - 1, "FROM") || ts_.isKeyword(k - 1, "JOIN")
                || ts_.isKeyword(k - 1, "UPDATE") || ts_.isKeyword(k - 1, "TABLE"));
        Routine routine = tablePosition ? Routine::None : routineKind(k, nameEnd, call || k == procedureAt_);
        if (routine != Routine::None) {
            std::string name;
            if (target_ == Target::SQLite) {
                for (std::size_t i = k; i < nameEnd; i += 2)
                    appendPart(name, "__", ts_.nameKey(i));
            } else {
                std::string member;
                for (std::size_t i = k + 2; i < nameEnd; i += 2)
                    appendPart(member, "__", ts_.nameKey(i));
                name = ts_.nameKey(k);
                name += '.';
                name += member;
                if (name.size() - name.find('.') - 1 > postgresNameLimit)
                    fail("E_NAME_TOO_LONG", t.begin, "the routine name is longer than PostgreSQL allows");
            }
            out.trivia(lead(k));
            for (std::size_t i = k; i + 1 < nameEnd; ++i)
                out.commentsOf(ts_.trail(i));
            out.text(call ? name : name + "()");
            out.trivia(ts_.trail(nameEnd - 1));
            return nameEnd;
        }

        if (parts >= 2) {
            std::string table = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
            if (catalog_.sessionPrivateTables.count(table)) {
                std::string schema = target_ == Target::SQLite ? "temp" : "pg_temp";
                emitToken(k, out, schema);
                emitToken(k + 1, out);
                emitToken(k + 2, out, ts_.nameKey(k + 2));
                for (std::size_t i = k + 3; i < nameEnd; ++i)
                    emitToken(i, out);
                return nameEnd;
            }
        }
        for (std::size_t i = k; i < nameEnd; ++i)
            emitToken(i, out, nameText(i));
        return nameEnd;
    }

    // PostgreSQL folds unquoted names to lower case, Oracle to upper case: a
    // quoted upper-case reference ("CODIGO") is printed as the unquoted name.
    // Aliases (after AS or right after an expression) keep their quotes, so
    // result labels stay exact.
    std::string_view nameText(std::size_t i)
    {
        if (target_ != Target::PostgreSQL || !ts_.isKind(i, Kind::QuotedIdent))
            return ts_.text(i);
        bool alias = i > 0 && !ts_.isOp(i - 1, ".")
            && (ts_.isKeyword(i - 1, "AS") || ts_.isKind(i - 1, Kind::Ident) || ts_.isKind(i - 1, Kind::QuotedIdent)
                || ts_.isKind(i - 1, Kind::Number) || ts_.isKind(i - 1, Kind::String) || ts_.isKind(i - 1, Kind::Param)
                || ts_.isOp(i - 1, ")"))
            && !isClauseWord(ts_, i - 1);
        if (ts_.isKeyword(i - 1, "END") || ts_.isKeyword(i - 1, "AS"))
            alias = true;
        std::string_view body = ts_.text(i).substr(1, ts_.text(i).size() - 2);
        bool plainUpper = !body.empty() && std::isupper(static_cast<unsigned char>(body.front()));
        for (char c : body)
            plainUpper = plainUpper
                && (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_');
        if (alias || !plainUpper)
            return ts_.text(i);
        folded_ = std::string(body);
        for (char& c : folded_)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return folded_;
    }

    // ---- queries -------------------------------------------------------

    struct Nesting {
        Nesting(Rewriter& r, std::size_t at) : r_(r)
        {
            if (++r_.nesting_ > maxNesting)
                r_.fail("E_TOO_DEEP", r_.offsetOf(at), "the statement nests too deeply");
        }
        ~Nesting() { --r_.nesting_; }
        Rewriter& r_;
    };

    bool isSetOperator(std::size_t i) const
    {
        return ts_.isKeyword(i, "UNION") || ts_.isKeyword(i, "MINUS") || ts_.isKeyword(i, "INTERSECT")
            || ts_.isKeyword(i, "EXCEPT");
    }

    std::size_t skipParens(std::size_t i) const
    {
        std::size_t m = ts_.isOp(i, "(") ? ts_.match(i) : npos;
        return m == npos ? i : m;
    }

    void query(std::size_t begin, std::size_t end, SqlWriter& out)
    {
        Nesting guard(*this, begin);
        std::size_t orderBy = npos;
        std::size_t branchBegin = begin;
        for (std::size_t i = begin; i < end; ++i) {
            i = skipParens(i);
            if (i >= end)
                break;
            if (isSetOperator(i)) {
                branch(branchBegin, i, out);
                emitToken(i, out, ts_.isKeyword(i, "MINUS") ? std::string_view("EXCEPT") : ts_.text(i));
                if (ts_.isKeyword(i + 1, "ALL") || ts_.isKeyword(i + 1, "DISTINCT"))
                    emitToken(++i, out);
                branchBegin = i + 1;
            } else if (ts_.isKeyword(i, "ORDER") && ts_.isKeyword(i + 1, "BY")) {
                orderBy = i;
                break;
            }
        }
        branch(branchBegin, orderBy == npos ? end : orderBy, out);
        if (orderBy != npos)
            orderByClause(orderBy, end, out);
    }

    void branch(std::size_t begin, std::size_t end, SqlWriter& out)
    {
        if (begin >= end)
            return;
        if (ts_.opensQuery(begin) && ts_.match(begin) == end - 1) {
            emitToken(begin, out);
            query(begin + 1, end - 1, out);
            emitToken(end - 1, out);
        } else if (ts_.isKeyword(begin, "SELECT")) {
            selectBlock(begin, end, out);
        } else {
            emitRange(begin, end, out, false);
        }
    }

    void orderByClause(std::size_t orderTok, std::size_t end, SqlWriter& out)
    {
        emitToken(orderTok, out);
        emitToken(orderTok + 1, out);
        std::size_t itemBegin = orderTok + 2;
        int depth = 0;
        for (std::size_t i = itemBegin; i <= end; ++i) {
            bool stop = i == end;
            if (!stop) {
                if (ts_.isOp(i, "(") || ts_.isKeyword(i, "CASE"))
                    ++depth;
                else if (ts_.isOp(i, ")") || ts_.isKeyword(i, "END"))
                    --depth;
                stop = depth == 0
                    && (ts_.isKeyword(i, "FOR") || ts_.isKeyword(i, "FETCH") || ts_.isKeyword(i, "OFFSET"));
            }
            if (stop || (depth == 0 && ts_.isOp(i, ","))) {
                orderItem(itemBegin, i, out);
                if (stop) {
                    emitRange(i, end, out, false);
                    return;
                }
                emitToken(i, out);
                itemBegin = i + 1;
            }
        }
    }

    // Oracle sorts NULLs last ascending and first descending; SQLite does
    // the opposite unless told.
    void orderItem(std::size_t begin, std::size_t end, SqlWriter& out)
    {
        emitRange(begin, end, out, false);
        if (target_ != Target::SQLite || begin >= end)
            return;
        for (std::size_t i = begin; i < end; ++i)
            if (ts_.isKeyword(i, "NULLS"))
                return;
        out.text(ts_.isKeyword(end - 1, "DESC") ? " NULLS FIRST" : " NULLS LAST");
    }

    std::size_t findKeyword(std::size_t begin, std::size_t end, std::initializer_list<const char*> words) const
    {
        for (std::size_t i = begin; i < end; ++i) {
            i = skipParens(i);
            if (i >= end)
                break;
            for (const char* w : words)
                if (ts_.isKeyword(i, w))
                    return i;
        }
        return npos;
    }

    bool hasOwnMarks(std::size_t begin, std::size_t end) const
    {
        for (std::size_t i = begin; i < end; ++i) {
            if (ts_.opensQuery(i) && ts_.match(i) != npos) {
                i = ts_.match(i);
                continue;
            }
            if (ts_.isKind(i, Kind::OuterMark))
                return true;
        }
        return false;
    }

    void selectBlock(std::size_t begin, std::size_t end, SqlWriter& out)
    {
        std::size_t from = findKeyword(begin + 1, end, {"FROM"});
        if (from == npos) {
            emitRange(begin, end, out, false);
            return;
        }
        std::size_t where = findKeyword(from + 1, end, {"WHERE"});
        std::size_t afterWhere = where == npos ? from + 1 : where + 1;
        std::size_t rest = findKeyword(afterWhere, end, {"GROUP", "HAVING", "CONNECT", "START", "MODEL", "WINDOW"});
        if (rest == npos)
            rest = end;
        std::size_t fromEnd = where != npos ? where : rest;
        std::size_t whereEnd = where != npos ? rest : npos;

        emitRange(begin, from, out, false);
        std::vector<FromItem> items = splitFromItems(ts_, from + 1, fromEnd);

        if (where == npos || !hasOwnMarks(where + 1, whereEnd)) {
            if (items.size() == 1 && items[0].dual) {
                dropToken(from, out); // FROM DUAL: the one-row table is not needed
                for (std::size_t i = items[0].begin; i < items[0].end; ++i)
                    dropToken(i, out);
            } else {
                emitRange(from, fromEnd, out, false);
            }
            emitRange(fromEnd, end, out, false);
            return;
        }

        std::vector<Conjunct> conjuncts = splitConjuncts(ts_, where, whereEnd);
        OuterJoinPlan plan = planOuterJoins(ts_, items, conjuncts);
        warnings_.insert(warnings_.end(), plan.warnings.begin(), plan.warnings.end());

        if (!plan.rewriteFrom) {
            emitRange(from, fromEnd, out, false);
        } else {
            emitToken(from, out);
            for (std::size_t n = 0; n < plan.order.size(); ++n) {
                const std::size_t pos = plan.order[n];
                const FromItem& item = items[pos];
                if (item.comma != npos) {
                    out.trivia(lead(item.comma)); // keeps the written layout
                    out.commentsOf(ts_.trail(item.comma));
                }
                if (n > 0)
                    out.text(!plan.on[pos].empty() ? " LEFT JOIN"
                                                   : (target_ == Target::SQLite ? " JOIN" : " CROSS JOIN"));
                emitRange(item.begin, item.end, out, false);
                for (std::size_t j = 0; j < plan.on[pos].size(); ++j) {
                    const Conjunct& c = conjuncts[plan.on[pos][j]];
                    out.text(j == 0 ? " ON" : " AND");
                    emitRange(c.begin, c.end, out, true);
                }
            }
        }

        bool first = true;
        for (std::size_t ci = 0; ci < conjuncts.size(); ++ci) {
            const Conjunct& c = conjuncts[ci];
            if (!plan.residual[ci]) {
                if (c.separator != where)
                    dropToken(c.separator, out);
                for (std::size_t d : c.dropped)
                    dropToken(d, out);
                continue;
            }
            if (first) {
                emitToken(where, out);
                if (c.separator != where)
                    dropToken(c.separator, out);
                first = false;
            } else if (c.separator != where) {
                emitToken(c.separator, out);
            } else {
                out.text(" AND");
            }
            for (std::size_t d : c.dropped)
                if (d < c.begin)
                    dropToken(d, out);
            emitRange(c.begin, c.end, out, true);
            for (std::size_t d : c.dropped)
                if (d >= c.end)
                    dropToken(d, out);
        }
        if (first)
            dropToken(where, out);
        emitRange(whereEnd, end, out, false);
    }

    // ---- DML -----------------------------------------------------------

    void dml(std::size_t begin, std::size_t end, SqlWriter& out)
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
    void deleteStatement(std::size_t begin, std::size_t end, SqlWriter& out)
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

    // ---- anonymous blocks ----------------------------------------------

    [[noreturn]] void unsupportedPlsql(std::size_t at, const std::string& what) const
    {
        fail("E_UNSUPPORTED_PLSQL", offsetOf(at), what);
    }

    void block(Translation& result)
    {
        if (ts_.isKeyword(0, "DECLARE"))
            unsupportedPlsql(0, "blocks with declarations are not supported; only procedure calls and DML");
        std::size_t last = ts_.size();
        if (ts_.isOp(last - 1, ";"))
            --last;
        if (last >= 2 && ts_.isName(last - 1) && ts_.isKeyword(last - 2, "END") && !ts_.isKeyword(last - 1, "END"))
            --last; // END label
        if (last < 2 || !ts_.isKeyword(last - 1, "END"))
            unsupportedPlsql(last ? last - 1 : 0, "the block does not end with END");
        const std::size_t bodyEnd = last - 1;

        std::size_t elementBegin = 1;
        for (std::size_t i = 1; i < bodyEnd; ++i) {
            i = skipParens(i);
            if (i >= bodyEnd)
                break;
            if (!ts_.isOp(i, ";"))
                continue;
            blockElement(elementBegin, i, result);
            elementBegin = i + 1;
        }
        if (elementBegin < bodyEnd)
            unsupportedPlsql(elementBegin, "a statement of the block is not ended by ';'");
    }

    void blockElement(std::size_t begin, std::size_t end, Translation& result)
    {
        if (begin >= end)
            return;
        if (ts_.isKeyword(begin, "NULL") && end == begin + 1)
            return;
        if (ts_.isKeyword(begin, "DELETE") || ts_.isKeyword(begin, "INSERT") || ts_.isKeyword(begin, "UPDATE")) {
            result.statements.push_back(statement(Statement::Kind::Dml, end, false, [&](SqlWriter& out) {
                dml(begin, end, out);
            }));
            return;
        }
        static const std::set<std::string> plsqlWords = {
            "IF", "BEGIN", "DECLARE", "LOOP", "FOR", "WHILE", "CASE", "RETURN", "EXIT", "RAISE", "GOTO",
            "EXECUTE", "COMMIT", "ROLLBACK", "SAVEPOINT", "SELECT", "OPEN", "FETCH", "CLOSE", "PRAGMA",
            "EXCEPTION", "ELSE", "ELSIF", "END", "MERGE", "WITH", "SET", "LOCK", "NULL", "CONTINUE"};
        bool keyword = ts_.isKind(begin, Kind::Ident) && plsqlWords.count(ts_.at(begin).upper);
        std::size_t nameEnd = ts_.isName(begin) ? dottedNameEnd(ts_, begin) : begin;
        bool bare = nameEnd == end;
        bool withArgs = ts_.isOp(nameEnd, "(") && ts_.match(nameEnd) == end - 1;
        if (keyword || nameEnd == begin || (!bare && !withArgs))
            unsupportedPlsql(begin, "only procedure calls, DELETE, INSERT, UPDATE and NULL are supported in a block");
        result.statements.push_back(statement(Statement::Kind::Call, end, false, [&](SqlWriter& out) {
            out.text(target_ == Target::SQLite ? "SELECT " : "CALL ");
            procedureAt_ = begin; // a procedure call even without parentheses
            emitRange(begin, end, out, false);
            procedureAt_ = npos;
            if (bare && routineKind(begin, nameEnd, true) == Routine::None)
                out.text("()");
        }));
    }

    TokenStream ts_;
    Target target_;
    const Catalog& catalog_;
    std::vector<ConcatChain> chains_;
    std::vector<std::size_t> chainAt_;
    bool chainsReady_ = false;
    std::vector<Bind>* binds_ = nullptr;
    std::map<std::string, std::size_t> params_;
    std::vector<std::string> warnings_;
    int nesting_ = 0;
    std::size_t leadPrinted_ = npos;
    std::size_t procedureAt_ = npos;
    std::string folded_;
};

} // namespace

Translation rewriteStatement(std::string_view sql, Target target, const Catalog& catalog)
{
    return Rewriter(sql, target, catalog).run();
}

} // namespace korva::dialect
