// Expressions: concatenation chains, routine and table names, USER and SYSDATE.
#include "rewriter.h"

#include <cctype>

namespace korva::dialect::rewriting {

// Finds the concatenation chains once per rewriter and indexes them by their first token: chainAt_
// holds the chain's position in chains_ at that token and npos everywhere else. chainsReady_ makes
// later calls return at once. emitAt reads chainAt_, so this has to run before any emission.
void Rewriter::prepareChains() {
    if (chainsReady_) return;
    chains_ = findConcatChains(ts_);
    chainAt_.assign(ts_.size(), npos);
    for (std::size_t i = 0; i < chains_.size(); ++i) chainAt_[chains_[i].begin()] = i;
    chainsReady_ = true;
}

// emitAt may consume several tokens at once (a chain, a subquery or a dotted name), so k jumps to
// whatever it returns. noChainAt stops chain detection at that one token; emitChain passes each
// operand's first token, so an operand that begins where the chain begins is not taken as the
// chain again.
void Rewriter::emitRange(std::size_t begin, std::size_t end, SqlWriter& out, bool stripMarks, std::size_t noChainAt) {
    prepareChains();
    std::size_t k = begin;
    while (k < end) k = emitAt(k, end, out, stripMarks, k == noChainAt);
}

std::size_t Rewriter::emitAt(std::size_t k, std::size_t end, SqlWriter& out, bool stripMarks, bool noChain) {
    // A chain is taken whole only when it ends inside the range being written; otherwise its
    // tokens go one at a time.
    if (!noChain && chainAt_[k] != npos && chains_[chainAt_[k]].end() <= end) {
        emitChain(chains_[chainAt_[k]], out, stripMarks);
        return chains_[chainAt_[k]].end();
    }
    const Token& t = ts_.at(k);
    switch (t.kind) {
    // Marks are stripped only while WHERE or ON conjuncts are written; anywhere else they fail. A
    // dropped mark still keeps its comments.
    case Kind::OuterMark:
        if (!stripMarks)
            fail("E_MARK_OUTSIDE_WHERE", t.begin,
                 "(+) is only allowed in the WHERE clause of the query block that lists its table");
        dropToken(k, out);
        return k + 1;
    // The same parameter name always maps to the same placeholder index.
    case Kind::Param: emitToken(k, out, placeholder(t.upper)); return k + 1;
    case Kind::Colon: emitToken(k, out, ":"); return k + 1;
    case Kind::String:
        // Oracle reads '' as NULL.
        emitToken(k, out, ts_.text(k) == "''" ? std::string_view("NULL") : ts_.text(k));
        return k + 1;
    case Kind::Op:
        // A "(" that opens a subquery is rewritten as a query only when its match lies before end;
        // otherwise it is printed as a plain operator.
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
        // Only a name that does not follow a dot starts a dotted reference; the later parts of a
        // name reached here are printed as written.
        if (!ts_.isOp(k - 1, ".")) return emitName(k, end, out);
        emitToken(k, out);
        return k + 1;
    default: emitToken(k, out); return k + 1;
    }
}

// For example, 'a' || x || 1 becomes CONCAT('a', x, 1) on PostgreSQL and 'a' || COALESCE(x, '') ||
// 1 on SQLite. When no operand is a non-empty string literal, the whole expression is wrapped in
// NULLIF(..., ''), so an all-empty result comes out as NULL.
void Rewriter::emitChain(const ConcatChain& chain, SqlWriter& out, bool stripMarks) {
    Nesting guard(*this, chain.begin());
    auto single = [&](std::pair<std::size_t, std::size_t> op, Kind kind) {
        return op.second == op.first + 1 && ts_.isKind(op.first, kind);
    };
    bool hasText = false;
    for (const auto& op : chain.operands) hasText = hasText || (single(op, Kind::String) && ts_.text(op.first) != "''");
    // In Oracle a concatenation of nothing but NULLs and '' is NULL.
    leadFirst(chain.begin(), out);
    if (!hasText) out.text("NULLIF(");
    if (target_ == Target::PostgreSQL) out.text("CONCAT(");
    for (std::size_t i = 0; i < chain.operands.size(); ++i) {
        const auto& op = chain.operands[i];
        if (i > 0) {
            if (target_ == Target::SQLite) {
                // SQLite keeps the || token. PostgreSQL drops it, keeping only its comments, and
                // writes a comma between CONCAT arguments instead.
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
            // A bare placeholder passed to CONCAT is given an explicit text type.
            out.text("CAST(");
            emitRange(op.first, op.second, out, stripMarks, op.first);
            out.text(" AS text)");
        } else {
            emitRange(op.first, op.second, out, stripMarks, op.first);
        }
    }
    if (target_ == Target::PostgreSQL) out.text(")");
    if (!hasText) out.text(", '')");
}

// What a dotted name [k, nameEnd) names, given whether "(" follows.
Rewriter::Routine Rewriter::routineKind(std::size_t k, std::size_t nameEnd, bool call) const {
    // A dotted name of n parts spans 2n-1 tokens; a.b.c is 5 tokens, so (5+1)/2 = 3. Three parts
    // count as a package member and two parts as a schema routine, when the catalog lists the
    // first two parts or when it is a call whose first part is a known schema.
    std::size_t parts = (nameEnd - k + 1) / 2;
    if (parts == 3) {
        std::string pkg = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
        if (catalog_.packages.count(pkg) || (call && catalog_.schemas.count(ts_.nameKey(k)))) return Routine::Package;
    }
    if (parts == 2) {
        std::string name = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
        if (catalog_.routines.count(name) || (call && catalog_.schemas.count(ts_.nameKey(k)))) return Routine::Schema;
    }
    return Routine::None;
}

// Whether token k stands alone as an item of a select list: the nearest
// clause word before it at its own nesting is SELECT (or DISTINCT), and a
// "," or FROM follows it.
bool Rewriter::selectListItem(std::size_t k) const {
    if (!(ts_.isOp(k + 1, ",") || ts_.isKeyword(k + 1, "FROM"))) return false;
    if (!(ts_.isOp(k - 1, ",") || ts_.isKeyword(k - 1, "SELECT") || ts_.isKeyword(k - 1, "DISTINCT"))) return false;
    // Scans backward and jumps over each balanced parenthesised group. An unmatched "(" means k
    // sits inside parentheses, so the result is false. The first SELECT found gives true, and any
    // of the listed clause words gives false first.
    for (std::size_t i = k; i-- > 0;) {
        if (ts_.isOp(i, ")")) {
            const std::size_t open = ts_.match(i);
            if (open == npos) return false;
            i = open;
            continue;
        }
        if (ts_.isOp(i, "(")) return false;
        if (ts_.isKeyword(i, "SELECT")) return true;
        for (const char* word : {"FROM", "WHERE", "GROUP", "ORDER", "HAVING", "BY", "SET", "VALUES", "ON", "INTO"})
            if (ts_.isKeyword(i, word)) return false;
    }
    return false;
}

// A name starting a dotted reference: routines, session-private tables,
// USER, SYSDATE and the renamed functions; anything else as written.
std::size_t Rewriter::emitName(std::size_t k, std::size_t end, SqlWriter& out) {
    std::size_t nameEnd = std::min(dottedNameEnd(ts_, k), end);
    // A complete dotted name has an odd token count. a.b. is 4 tokens, so it is cut back to the 3
    // tokens of a.b.
    if ((nameEnd - k) % 2 == 0) --nameEnd; // ends with a dot: leave the dot to the caller
    bool call = nameEnd < end && ts_.isOp(nameEnd, "(");
    std::size_t parts = (nameEnd - k + 1) / 2;
    const Token& t = ts_.at(k);

    if (parts == 1 && t.kind == Kind::Ident) {
        if (t.upper == "USER" && !call) {
            emitToken(k, out, target_ == Target::SQLite ? "oracle_user()" : "upper(session_user)");
            return k + 1;
        }
        if (t.upper == "SYSDATE" && !call) {
            // The error is raised when + or - stands on either side of SYSDATE.
            bool arithmetic = ts_.isOp(k + 1, "+") || ts_.isOp(k + 1, "-") ||
                              (k > 0 && (ts_.isOp(k - 1, "+") || ts_.isOp(k - 1, "-")));
            if (arithmetic)
                fail("E_UNSUPPORTED_DATE_ARITH", t.begin,
                     "date arithmetic on SYSDATE is not supported (the translated value is text)");
            emitToken(k, out, target_ == Target::SQLite ? "oracle_sysdate()" : "LOCALTIMESTAMP(0)");
            return k + 1;
        }
        if (t.upper == "ROWID" && !call && target_ == Target::PostgreSQL) {
            // The row's address on the server; a select-list item keeps
            // Oracle's label, so callers find the column as ROWID.
            emitToken(k, out, selectListItem(k) ? "ctid AS rowid" : "ctid");
            return k + 1;
        }
        // NVL( and, on SQLite only, TO_CHAR( are renamed; their arguments are written later by the
        // caller's loop.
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
    bool tablePosition =
        k > 0 && (ts_.isKeyword(k - 1, "INTO") || ts_.isKeyword(k - 1, "FROM") || ts_.isKeyword(k - 1, "JOIN") ||
                  ts_.isKeyword(k - 1, "UPDATE") || ts_.isKeyword(k - 1, "TABLE"));
    // Names after a table keyword are never looked up as routines. A name at procedureAt_ is
    // looked up as a call even without "(".
    Routine routine = tablePosition ? Routine::None : routineKind(k, nameEnd, call || k == procedureAt_);
    if (routine != Routine::None) {
        std::string name;
        // SQLite joins every part with "__". PostgreSQL keeps the first part as the schema and
        // joins the remaining parts with "__" into one member name; only that member is checked
        // against postgresNameLimit.
        if (target_ == Target::SQLite) {
            for (std::size_t i = k; i < nameEnd; i += 2) appendPart(name, "__", ts_.nameKey(i));
        } else {
            std::string member;
            for (std::size_t i = k + 2; i < nameEnd; i += 2) appendPart(member, "__", ts_.nameKey(i));
            name = ts_.nameKey(k);
            name += '.';
            name += member;
            if (name.size() - name.find('.') - 1 > postgresNameLimit)
                fail("E_NAME_TOO_LONG", t.begin, "the routine name is longer than PostgreSQL allows");
        }
        // The name goes out as one piece of text. Comments between its parts are kept and their
        // whitespace is dropped. A routine named without "(" gets "()" appended, so it is called.
        out.trivia(lead(k));
        for (std::size_t i = k; i + 1 < nameEnd; ++i) out.commentsOf(ts_.trail(i));
        out.text(call ? name : name + "()");
        out.trivia(ts_.trail(nameEnd - 1));
        return nameEnd;
    }

    if (parts >= 2) {
        std::string table = ts_.nameKey(k) + "." + ts_.nameKey(k + 2);
        if (clientKept(table)) {
            // For schema.table.column, the schema and its dot are dropped with only their comments
            // kept, and the table name is printed by its key.
            if (parts == 2) return clientRowsReference(k, nameEnd, end, out);
            // schema.table.column: the rows' alias is the table's own name.
            out.trivia(lead(k));
            out.commentsOf(ts_.trail(k));
            out.commentsOf(ts_.trail(k + 1));
            emitToken(k + 2, out, ts_.nameKey(k + 2));
            for (std::size_t i = k + 3; i < nameEnd; ++i) emitToken(i, out, nameText(i));
            return nameEnd;
        }
        // A session-private table keeps its own name, but the schema becomes temp on SQLite or
        // pg_temp on PostgreSQL.
        if (catalog_.sessionPrivateTables.count(table)) {
            std::string schema = target_ == Target::SQLite ? "temp" : "pg_temp";
            emitToken(k, out, schema);
            emitToken(k + 1, out);
            emitToken(k + 2, out, ts_.nameKey(k + 2));
            for (std::size_t i = k + 3; i < nameEnd; ++i) emitToken(i, out);
            return nameEnd;
        }
    }
    for (std::size_t i = k; i < nameEnd; ++i) emitToken(i, out, nameText(i));
    return nameEnd;
}

// PostgreSQL folds unquoted names to lower case, Oracle to upper case: a
// quoted upper-case reference ("CODIGO") is printed as the unquoted name.
// Aliases (after AS or right after an expression) keep their quotes, so
// result labels stay exact.
std::string_view Rewriter::nameText(std::size_t i) {
    if (target_ != Target::PostgreSQL || !ts_.isKind(i, Kind::QuotedIdent)) return ts_.text(i);
    // A quoted name counts as an alias when it directly follows the end of an expression (a name,
    // literal, parameter or ")") that is not a clause word, or when it follows AS or END.
    bool alias = i > 0 && !ts_.isOp(i - 1, ".") &&
                 (ts_.isKeyword(i - 1, "AS") || ts_.isKind(i - 1, Kind::Ident) ||
                  ts_.isKind(i - 1, Kind::QuotedIdent) || ts_.isKind(i - 1, Kind::Number) ||
                  ts_.isKind(i - 1, Kind::String) || ts_.isKind(i - 1, Kind::Param) || ts_.isOp(i - 1, ")")) &&
                 !isClauseWord(ts_, i - 1);
    if (ts_.isKeyword(i - 1, "END") || ts_.isKeyword(i - 1, "AS")) alias = true;
    std::string_view body = ts_.text(i).substr(1, ts_.text(i).size() - 2);
    // Folding needs a non-empty body that starts with an upper-case letter and holds only
    // upper-case letters, digits and "_". "CODIGO_2" prints as codigo_2, while "Codigo" stays
    // quoted.
    bool plainUpper = !body.empty() && std::isupper(static_cast<unsigned char>(body.front()));
    for (char c : body)
        plainUpper = plainUpper && (std::isupper(static_cast<unsigned char>(c)) ||
                                    std::isdigit(static_cast<unsigned char>(c)) || c == '_');
    if (alias || !plainUpper) return ts_.text(i);
    // The folded text lives in the member folded_, so the returned view stays valid only until the
    // next call.
    folded_ = std::string(body);
    for (char& c : folded_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded_;
}

} // namespace korva::dialect::rewriting
