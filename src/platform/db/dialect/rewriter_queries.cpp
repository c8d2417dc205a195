// Queries: set operators, ORDER BY and NULL ordering, select blocks with their outer joins.
#include "rewriter.h"

namespace korva::dialect::rewriting {

bool Rewriter::isSetOperator(std::size_t i) const {
    return ts_.isKeyword(i, "UNION") || ts_.isKeyword(i, "MINUS") || ts_.isKeyword(i, "INTERSECT") ||
           ts_.isKeyword(i, "EXCEPT");
}

// Returns the matching ")" of a "(" at i, or i itself. The caller's ++i then steps past the whole
// group, so keywords inside parentheses are never seen.
std::size_t Rewriter::skipParens(std::size_t i) const {
    std::size_t m = ts_.isOp(i, "(") ? ts_.match(i) : npos;
    return m == npos ? i : m;
}

// Splits the query at top-level set operators and rewrites each branch on its own. MINUS is
// written as EXCEPT, and an ALL or DISTINCT right after the operator stays with it. The first
// top-level ORDER BY stops the scan, since it sorts the whole compound.
void Rewriter::query(std::size_t begin, std::size_t end, SqlWriter& out) {
    Nesting guard(*this, begin);
    std::size_t orderBy = npos;
    std::size_t branchBegin = begin;
    for (std::size_t i = begin; i < end; ++i) {
        i = skipParens(i);
        if (i >= end) break;
        if (isSetOperator(i)) {
            branch(branchBegin, i, out);
            emitToken(i, out, ts_.isKeyword(i, "MINUS") ? std::string_view("EXCEPT") : ts_.text(i));
            if (ts_.isKeyword(i + 1, "ALL") || ts_.isKeyword(i + 1, "DISTINCT")) emitToken(++i, out);
            branchBegin = i + 1;
        } else if (ts_.isKeyword(i, "ORDER") && ts_.isKeyword(i + 1, "BY")) {
            orderBy = i;
            break;
        }
    }
    branch(branchBegin, orderBy == npos ? end : orderBy, out);
    if (orderBy != npos) orderByClause(orderBy, end, out);
}

void Rewriter::branch(std::size_t begin, std::size_t end, SqlWriter& out) {
    if (begin >= end) return;
    // A branch that is one parenthesised query is rewritten inside its parentheses. A SELECT goes
    // through selectBlock, and anything else is copied.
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

void Rewriter::orderByClause(std::size_t orderTok, std::size_t end, SqlWriter& out) {
    emitToken(orderTok, out);
    emitToken(orderTok + 1, out);
    std::size_t itemBegin = orderTok + 2;
    int depth = 0;
    // The loop runs up to i == end so the last item is flushed. depth counts parentheses and CASE
    // ... END, so commas inside them do not split items. A top-level FOR, FETCH or OFFSET ends the
    // list, and the rest is copied.
    for (std::size_t i = itemBegin; i <= end; ++i) {
        bool stop = i == end;
        if (!stop) {
            if (ts_.isOp(i, "(") || ts_.isKeyword(i, "CASE"))
                ++depth;
            else if (ts_.isOp(i, ")") || ts_.isKeyword(i, "END"))
                --depth;
            stop = depth == 0 && (ts_.isKeyword(i, "FOR") || ts_.isKeyword(i, "FETCH") || ts_.isKeyword(i, "OFFSET"));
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
void Rewriter::orderItem(std::size_t begin, std::size_t end, SqlWriter& out) {
    emitRange(begin, end, out, false);
    // Applies only on SQLite and to a non-empty item, and an explicit NULLS is left alone. x DESC
    // becomes x DESC NULLS FIRST, and x becomes x NULLS LAST.
    if (target_ != Target::SQLite || begin >= end) return;
    for (std::size_t i = begin; i < end; ++i)
        if (ts_.isKeyword(i, "NULLS")) return;
    out.text(ts_.isKeyword(end - 1, "DESC") ? " NULLS FIRST" : " NULLS LAST");
}

// Returns the first of the words found outside parentheses, or npos.
std::size_t Rewriter::findKeyword(std::size_t begin, std::size_t end, std::initializer_list<const char*> words) const {
    for (std::size_t i = begin; i < end; ++i) {
        i = skipParens(i);
        if (i >= end) break;
        for (const char* w : words)
            if (ts_.isKeyword(i, w)) return i;
    }
    return npos;
}

bool Rewriter::hasOwnMarks(std::size_t begin, std::size_t end) const {
    for (std::size_t i = begin; i < end; ++i) {
        // Subqueries are skipped, so only marks of this query block count.
        if (ts_.opensQuery(i) && ts_.match(i) != npos) {
            i = ts_.match(i);
            continue;
        }
        if (ts_.isKind(i, Kind::OuterMark)) return true;
    }
    return false;
}

bool Rewriter::unnamedSubquery(const FromItem& item) const {
    // True on PostgreSQL for a comma-listed item that is exactly a parenthesised query with no
    // alias after it.
    return target_ == Target::PostgreSQL && !item.ansiJoin && ts_.isOp(item.begin, "(") && ts_.opensQuery(item.begin) &&
           ts_.match(item.begin) != npos && ts_.match(item.begin) + 1 == item.end;
}

// The statement cannot refer to a name it never wrote, so the one given here
// changes nothing but what PostgreSQL asks for.
void Rewriter::nameSubquery(SqlWriter& out) { out.text(" AS korva_sub" + std::to_string(++subqueryNames_)); }

void Rewriter::fromList(std::size_t from, std::size_t fromEnd, const std::vector<FromItem>& items, SqlWriter& out) {
    // written marks how far the FROM range has been copied; a generated alias is inserted right
    // after each unnamed subquery.
    std::size_t written = from;
    for (const FromItem& item : items) {
        if (!unnamedSubquery(item)) continue;
        emitRange(written, item.end, out, false);
        nameSubquery(out);
        written = item.end;
    }
    emitRange(written, fromEnd, out, false);
}

void Rewriter::selectBlock(std::size_t begin, std::size_t end, SqlWriter& out) {
    std::size_t from = findKeyword(begin + 1, end, {"FROM"});
    if (from == npos) {
        emitRange(begin, end, out, false);
        return;
    }
    std::size_t where = findKeyword(from + 1, end, {"WHERE"});
    // Without WHERE, the first trailing clause is searched for from just after FROM. The FROM list
    // is [from+1, fromEnd), and the conditions are [where+1, whereEnd).
    std::size_t afterWhere = where == npos ? from + 1 : where + 1;
    std::size_t rest = findKeyword(afterWhere, end, {"GROUP", "HAVING", "CONNECT", "START", "MODEL", "WINDOW"});
    if (rest == npos) rest = end;
    std::size_t fromEnd = where != npos ? where : rest;
    std::size_t whereEnd = where != npos ? rest : npos;

    emitRange(begin, from, out, false);
    std::vector<FromItem> items = splitFromItems(ts_, from + 1, fromEnd);

    if (where == npos || !hasOwnMarks(where + 1, whereEnd)) {
        // FROM DUAL as the only item is dropped entirely, keeping only its comments.
        if (items.size() == 1 && items[0].dual) {
            dropToken(from, out); // FROM DUAL: the one-row table is not needed
            for (std::size_t i = items[0].begin; i < items[0].end; ++i) dropToken(i, out);
        } else {
            fromList(from, fromEnd, items, out);
        }
        emitRange(fromEnd, end, out, false);
        return;
    }

    // planOuterJoins decides which conjuncts move into ON clauses and which stay in WHERE. Its
    // warnings are collected on the rewriter.
    std::vector<Conjunct> conjuncts = splitConjuncts(ts_, where, whereEnd);
    OuterJoinPlan plan = planOuterJoins(ts_, items, conjuncts);
    warnings_.insert(warnings_.end(), plan.warnings.begin(), plan.warnings.end());

    if (!plan.rewriteFrom) {
        fromList(from, fromEnd, items, out);
    } else {
        // Items are written in plan.order. Their comma separators give way to join words, but the
        // commas' layout and comments are kept. Items that have ON conjuncts become LEFT JOIN with
        // those conjuncts, written with their marks stripped. Other items become CROSS JOIN on
        // PostgreSQL or JOIN on SQLite.
        emitToken(from, out);
        for (std::size_t n = 0; n < plan.order.size(); ++n) {
            const std::size_t pos = plan.order[n];
            const FromItem& item = items[pos];
            if (item.comma != npos) {
                out.trivia(lead(item.comma)); // keeps the written layout
                out.commentsOf(ts_.trail(item.comma));
            }
            if (n > 0)
                out.text(!plan.on[pos].empty() ? " LEFT JOIN" : (target_ == Target::SQLite ? " JOIN" : " CROSS JOIN"));
            emitRange(item.begin, item.end, out, false);
            if (unnamedSubquery(item)) nameSubquery(out);
            for (std::size_t j = 0; j < plan.on[pos].size(); ++j) {
                const Conjunct& c = conjuncts[plan.on[pos][j]];
                out.text(j == 0 ? " ON" : " AND");
                emitRange(c.begin, c.end, out, true);
            }
        }
    }

    // Only residual conjuncts stay in WHERE. Moved conjuncts are dropped with their separators,
    // keeping comments. The first residual takes the WHERE keyword and drops its own AND. A later
    // residual that was first in the original gets a written AND.
    bool first = true;
    for (std::size_t ci = 0; ci < conjuncts.size(); ++ci) {
        const Conjunct& c = conjuncts[ci];
        if (!plan.residual[ci]) {
            if (c.separator != where) dropToken(c.separator, out);
            for (std::size_t d : c.dropped) dropToken(d, out);
            continue;
        }
        if (first) {
            emitToken(where, out);
            if (c.separator != where) dropToken(c.separator, out);
            first = false;
        } else if (c.separator != where) {
            emitToken(c.separator, out);
        } else {
            out.text(" AND");
        }
        for (std::size_t d : c.dropped)
            if (d < c.begin) dropToken(d, out);
        emitRange(c.begin, c.end, out, true);
        for (std::size_t d : c.dropped)
            if (d >= c.end) dropToken(d, out);
    }
    // When no conjunct is left, the WHERE keyword is dropped too.
    if (first) dropToken(where, out);
    emitRange(whereEnd, end, out, false);
}

} // namespace korva::dialect::rewriting
