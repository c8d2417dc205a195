/*
 * Turns Oracle "(+)" marks in one query block's WHERE conjuncts into a plan for ANSI outer joins.
 * Planner::run scans each conjunct into Facts and refuses mark patterns it cannot rewrite with
 * TranslationError. For each marked FROM item it records the unmarked items that item is compared
 * with. Those partners decide which conjuncts move into the item's ON list and, through
 * orderItems, the join order. Conjuncts left in WHERE are checked for filters that undo an outer
 * join, and a block where no mark links two tables keeps every conjunct residual with rewriteFrom
 * false.
 */
#include "outer_join_rewriter.h"

#include "translation_error.h"

#include <set>

namespace korva::dialect {

namespace {

using Kind = Token::Kind;

// none marks a value that is not yet seen in Facts, or a conjunct that has no owning item.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// What one conjunct refers to.
struct Facts {
    std::vector<std::size_t> marks;    // OuterMark tokens
    std::set<std::size_t> markedItems; // FROM items named by marked columns
    std::set<std::size_t> plainItems;  // FROM items named by unmarked columns
    std::size_t subquery = none;       // first token of a subquery
    std::size_t orToken = none;
    std::size_t inToken = none;
    std::size_t unqualified = none; // an unqualified column
    // Set by IS, NVL, NVL2, COALESCE, CASE or DECODE anywhere in the conjunct outside subqueries.
    // Such a residual condition is never reported as rejecting nulls.
    bool nullTolerant = false;      // IS, NVL, COALESCE, CASE, DECODE inside
};

// These words can stand alone in a condition without being columns, so they are not taken as
// unqualified columns.
bool isNonColumnWord(const std::string& w) {
    static const std::set<std::string> words = {"NULL",         "AND",          "OR",
                                                "NOT",          "IS",           "IN",
                                                "LIKE",         "ESCAPE",       "BETWEEN",
                                                "CASE",         "WHEN",         "THEN",
                                                "ELSE",         "END",          "EXISTS",
                                                "USER",         "SYSDATE",      "TRUE",
                                                "FALSE",        "ROWNUM",       "LEVEL",
                                                "DATE",         "INTERVAL",     "TIMESTAMP",
                                                "DISTINCT",     "AS",           "ANY",
                                                "ALL",          "SOME",         "PRIOR",
                                                "CURRENT_DATE", "SYSTIMESTAMP", "CURRENT_TIMESTAMP"};
    return words.count(w) > 0;
}

class Planner {
public:
    Planner(const TokenStream& ts, const std::vector<FromItem>& items, const std::vector<Conjunct>& conjuncts)
        : ts_(ts), items_(items), conjuncts_(conjuncts) {}

    OuterJoinPlan run() {
        OuterJoinPlan plan;
        plan.on.resize(items_.size());
        plan.residual.assign(conjuncts_.size(), true);

        // This check runs before any conjunct is looked at, so an item written with JOIN fails the
        // block whether or not any conjunct carries a mark.
        for (const FromItem& item : items_)
            if (item.ansiJoin)
                fail("E_MARK_WITH_ANSI_JOIN", ts_.at(item.begin).begin,
                     "(+) cannot be mixed with JOIN syntax in one query block");

        std::vector<Facts> facts;
        for (const Conjunct& c : conjuncts_) facts.push_back(scan(c));

        std::vector<std::set<std::size_t>> preds(items_.size());
        std::vector<std::size_t> owner(conjuncts_.size(), none);
        for (std::size_t ci = 0; ci < conjuncts_.size(); ++ci) {
            const Facts& f = facts[ci];
            if (f.marks.empty()) continue;
            std::size_t at = ts_.at(f.marks.front()).begin;
            // The checks run in this order and only the first failure is reported. Each error
            // points at the first mark unless it names a token of its own.
            if (f.markedItems.size() > 1)
                fail("E_MARK_TWO_TABLES", at, "one predicate marks columns of two tables with (+)");
            if (f.orToken != none) fail("E_MARK_IN_OR", ts_.at(f.orToken).begin, "a predicate with (+) cannot use OR");
            if (f.subquery != none)
                fail("E_MARK_WITH_SUBQUERY", ts_.at(f.subquery).begin,
                     "a predicate with (+) cannot contain a subquery");
            if (f.inToken != none && !isInOverConstants(conjuncts_[ci]))
                fail("E_MARK_IN_IN_LIST", ts_.at(f.inToken).begin,
                     "(+) with IN is only allowed as column(+) IN (constants)");
            if (f.unqualified != none)
                fail("E_UNQUALIFIED_COLUMN", ts_.at(f.unqualified).begin,
                     "columns in a predicate with (+) must be qualified by their table");
            // t is the single marked item, and preds[t] gathers the items it is compared with,
            // whose rows are kept: in "a.id = b.id(+)" t is b and preds[b] gains a.
            std::size_t t = *f.markedItems.begin();
            if (f.plainItems.count(t))
                fail("E_MARK_PARTIAL", at, "the outer-joined table is used with and without (+) in one predicate");
            owner[ci] = t;
            for (std::size_t p : f.plainItems) preds[t].insert(p);
        }

        // Marks that join their table to nothing are ignored, as Oracle does.
        std::vector<bool> optional(items_.size(), false);
        for (std::size_t ci = 0; ci < conjuncts_.size(); ++ci) {
            std::size_t t = owner[ci];
            if (t == none) continue;
            // preds[t] gathers all of t's conjuncts. So "b.kind(+) = 'A'" still moves into ON when
            // another conjunct joins b to a table, and only when none does is the mark ignored and
            // the conjunct left in WHERE.
            if (preds[t].empty()) {
                if (!warnedIgnored_.count(t)) {
                    warnedIgnored_.insert(t);
                    plan.warnings.push_back("W_MARK_IGNORED: (+) on " + itemName(t) +
                                            " joins it to no other table; it is an inner join, as in Oracle");
                }
                continue;
            }
            optional[t] = true;
            plan.on[t].push_back(ci);
            plan.residual[ci] = false;
        }
        bool anyEdge = false;
        for (const auto& p : preds) anyEdge = anyEdge || !p.empty();
        if (!anyEdge) return plan;

        plan.order = orderItems(preds, facts, owner);
        plan.rewriteFrom = true;

        for (std::size_t ci = 0; ci < conjuncts_.size(); ++ci) {
            // Each residual condition that is not null-tolerant and names an optional table
            // without a mark gets one warning, naming the lowest-indexed such table.
            if (!plan.residual[ci] || facts[ci].nullTolerant) continue;
            for (std::size_t t : facts[ci].plainItems)
                if (optional[t]) {
                    plan.warnings.push_back("W_NULL_REJECTED: a WHERE condition on " + itemName(t) +
                                            " turns its outer join into an inner join, as in Oracle");
                    break;
                }
        }
        return plan;
    }

private:
    [[noreturn]] void fail(const char* code, std::size_t offset, const std::string& what) {
        throw TranslationError(code, offset, what, ts_.sql());
    }

    std::string itemName(std::size_t t) const {
        return items_[t].names.empty() ? "a FROM item" : items_[t].names.front();
    }

    // Returns every FROM item that has a name equal to the qualifier, each item at most once.
    std::vector<std::size_t> findItems(const std::string& qualifier) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < items_.size(); ++i)
            for (const auto& n : items_[i].names)
                if (n == qualifier) {
                    found.push_back(i);
                    break;
                }
        return found;
    }

    Facts scan(const Conjunct& c) {
        Facts f;
        for (std::size_t k = c.begin; k < c.end; ++k) {
            // A subquery is skipped whole, up to its matching token or to the end of the conjunct
            // when no match is found inside it. Only its first token is kept, for the error
            // message.
            if (ts_.opensQuery(k)) {
                if (f.subquery == none) f.subquery = k;
                std::size_t m = ts_.match(k);
                k = (m == TokenStream::npos || m >= c.end) ? c.end : m;
                continue;
            }
            const Token& t = ts_.at(k);
            if (t.kind == Kind::OuterMark) {
                f.marks.push_back(k);
                continue;
            }
            if (ts_.isKeyword(k, "OR") && f.orToken == none) f.orToken = k;
            if (ts_.isKeyword(k, "IN") && f.inToken == none) f.inToken = k;
            for (const char* w : {"IS", "NVL", "COALESCE", "CASE", "DECODE", "NVL2"})
                if (ts_.isKeyword(k, w)) f.nullTolerant = true;
            // A name that follows "." was already read as part of a dotted name.
            if (!ts_.isName(k) || ts_.isOp(k - 1, ".")) continue;
            std::size_t e = dottedNameEnd(ts_, k);
            bool call = ts_.isOp(e, "(");
            bool marked = ts_.isKind(e, Kind::OuterMark);
            std::size_t parts = (e - k + 1) / 2;
            if (call) {
                // Only the function name is skipped; the loop goes on at "(" so the arguments are
                // scanned too.
                k = e - 1;
                continue;
            }
            if (parts == 1) {
                if (marked) fail("E_UNQUALIFIED_MARK", t.begin, "a column with (+) must be qualified by its table");
                bool afterAs = k > 0 && ts_.isKeyword(k - 1, "AS");
                // Reserved words and names right after AS are not recorded, and only the first
                // unqualified column is kept. A quoted single name counts as a column.
                if (!(t.kind == Kind::Ident && isNonColumnWord(t.upper)) && !afterAs && f.unqualified == none)
                    f.unqualified = k;
                continue;
            }
            std::string qualifier;
            // The qualifier is every part but the last, so for "s.t.col" it is "s.t".
            for (std::size_t i = k; i + 1 < e; i += 2) appendPart(qualifier, ".", ts_.nameKey(i));
            std::vector<std::size_t> found = findItems(qualifier);
            if (found.size() > 1) fail("E_AMBIGUOUS_FROM", t.begin, "two FROM items answer to the name " + qualifier);
            // An unmarked name that fits no item, such as a column of an enclosing query, goes
            // into neither set.
            if (found.empty()) {
                if (marked)
                    fail("E_MARK_ON_OUTER_REFERENCE", t.begin,
                         "(+) on a column that is not of a table of this query block");
            } else if (marked) {
                f.markedItems.insert(found.front());
            } else {
                f.plainItems.insert(found.front());
            }
            // The scan resumes at the token after the name, which is the mark when there is one.
            k = e - 1;
        }
        return f;
    }

    // column(+) IN (literal, parameter, ...), and nothing else.
    bool isInOverConstants(const Conjunct& c) const {
        // Accepts only the shape "t.kind(+) IN ('A', -1, :p, NULL)", where the name opens the
        // conjunct and the closing ")" ends it.
        std::size_t k = c.begin;
        if (!ts_.isName(k)) return false;
        k = dottedNameEnd(ts_, k);
        if (!ts_.isKind(k, Kind::OuterMark) || !ts_.isKeyword(k + 1, "IN") || !ts_.isOp(k + 2, "(")) return false;
        std::size_t close = ts_.match(k + 2);
        if (close == TokenStream::npos || close + 1 != c.end) return false;
        for (std::size_t i = k + 3; i < close; ++i) {
            bool constant = ts_.isKind(i, Kind::String) || ts_.isKind(i, Kind::Number) || ts_.isKind(i, Kind::Param) ||
                            ts_.isOp(i, ",") || ts_.isOp(i, "-") || ts_.isKeyword(i, "NULL");
            if (!constant) return false;
        }
        return true;
    }

    // Kahn's order: an item is placed once all its preserved partners are;
    // among ready items the one written first goes first.
    std::vector<std::size_t> orderItems(const std::vector<std::set<std::size_t>>& preds,
                                        const std::vector<Facts>& facts, const std::vector<std::size_t>& owner) {
        std::vector<std::size_t> order;
        std::vector<bool> placed(items_.size(), false);
        while (order.size() < items_.size()) {
            std::size_t next = none;
            // Each pass takes the first unplaced item in FROM order whose partners are all placed:
            // with FROM b, a and "a.id = b.id(+)" the order is a, b.
            for (std::size_t i = 0; i < items_.size() && next == none; ++i) {
                if (placed[i]) continue;
                bool ready = true;
                for (std::size_t p : preds[i]) ready = ready && placed[p];
                if (ready) next = i;
            }
            // No ready item means the marks form a cycle, as in "a.x = b.x(+) AND b.y = a.y(+)".
            // The error points at the first mark of a conjunct whose table is still unplaced.
            if (next == none) {
                std::size_t at = 0;
                for (std::size_t ci = 0; ci < owner.size(); ++ci)
                    if (owner[ci] != none && !placed[owner[ci]]) {
                        at = ts_.at(facts[ci].marks.front()).begin;
                        break;
                    }
                fail("E_MARK_CYCLE", at, "two tables are outer-joined to each other with (+)");
            }
            placed[next] = true;
            order.push_back(next);
        }
        return order;
    }

    // The members are references to the caller's stream and vectors; planOuterJoins builds and
    // runs the Planner within one call.
    const TokenStream& ts_;
    const std::vector<FromItem>& items_;
    const std::vector<Conjunct>& conjuncts_;
    // Holds the tables already warned about as W_MARK_IGNORED, so each table gets one warning
    // however many conjuncts mark it.
    std::set<std::size_t> warnedIgnored_;
};

} // namespace

OuterJoinPlan planOuterJoins(const TokenStream& ts, const std::vector<FromItem>& items,
                             const std::vector<Conjunct>& conjuncts) {
    return Planner(ts, items, conjuncts).run();
}

} // namespace korva::dialect
