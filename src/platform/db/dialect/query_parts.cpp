/*
 * Cuts a query block's FROM list and WHERE clause into the token ranges that outer-join planning
 * works on. splitFromItems breaks FROM at depth-0 commas and records, for each item, the keys it
 * can be named by, whether it holds JOIN syntax and whether it is DUAL. splitConjuncts breaks
 * WHERE into AND-terms through scanLevel and the recursive splitInto, which also opens redundant
 * parenthesised groups. All positions are token indexes with an exclusive end.
 */
#include "query_parts.h"

namespace korva::dialect {

namespace {

struct Split {
    std::vector<std::size_t> ands; // top-level AND tokens
    bool hasOr = false;
};

Split scanLevel(const TokenStream& ts, std::size_t begin, std::size_t end) {
    Split s;
    // CASE and END count as brackets alongside parentheses, so an AND inside a CASE expression or
    // a group is never recorded.
    int depth = 0;
    bool between = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (ts.isOp(i, "(") || ts.isKeyword(i, "CASE")) {
            ++depth;
        } else if (ts.isOp(i, ")") || ts.isKeyword(i, "END")) {
            --depth;
        } else if (depth == 0) {
            // The first depth-0 AND after BETWEEN belongs to it: in "x BETWEEN 1 AND 2 AND y" only
            // the second AND is recorded.
            if (ts.isKeyword(i, "BETWEEN")) {
                between = true;
            } else if (ts.isKeyword(i, "AND")) {
                if (between)
                    between = false;
                else
                    s.ands.push_back(i);
            } else if (ts.isKeyword(i, "OR")) {
                s.hasOr = true;
            }
        }
    }
    return s;
}

// The first term takes the caller's separator and dropped list. Each later term takes its own AND
// token as separator and starts with no dropped tokens.
void splitInto(const TokenStream& ts, std::size_t begin, std::size_t end, std::size_t separator,
               const std::vector<std::size_t>& dropped, std::vector<Conjunct>& out, int level) {
    Split s = scanLevel(ts, begin, end);
    std::vector<std::size_t> bounds{begin};
    for (std::size_t a : s.ands) bounds.push_back(a + 1);
    for (std::size_t p = 0; p < bounds.size(); ++p) {
        std::size_t pb = bounds[p];
        std::size_t pe = p + 1 < bounds.size() ? bounds[p + 1] - 1 : end;
        std::size_t sep = p == 0 ? separator : bounds[p] - 1;
        std::vector<std::size_t> drops = p == 0 ? dropped : std::vector<std::size_t>{};
        // Wrapped means the whole term is one parenthesised group that is not a sub-select; a
        // single-token term never counts.
        bool wrapped = pe > pb + 1 && ts.isOp(pb, "(") && ts.match(pb) == pe - 1 && !ts.opensQuery(pb);
        // Only a group with ANDs and no OR at its own level is opened, at most 64 levels deep. For
        // "(p AND q) AND r", p gets WHERE and the "(" as dropped, q gets the inner AND and the
        // ")", and r gets the outer AND.
        if (wrapped && level < 64) {
            Split inner = scanLevel(ts, pb + 1, pe - 1);
            if (!inner.ands.empty() && !inner.hasOr) {
                drops.push_back(pb);
                std::size_t before = out.size();
                splitInto(ts, pb + 1, pe - 1, sep, drops, out, level + 1);
                // The ")" goes to the last term of the group, as the "(" went to the first, so
                // each parenthesis is listed by exactly one term.
                if (out.size() > before) out.back().dropped.push_back(pe - 1);
                continue;
            }
        }
        out.push_back(Conjunct{pb, pe, sep, std::move(drops)});
    }
}

} // namespace

// A plain name gives i + 1, and each "." followed by a name adds two, so "a.b.c" at i gives i + 5.
std::size_t dottedNameEnd(const TokenStream& ts, std::size_t i) {
    std::size_t e = i + 1;
    while (ts.isOp(e, ".") && ts.isName(e + 1)) e += 2;
    return e;
}

std::vector<FromItem> splitFromItems(const TokenStream& ts, std::size_t begin, std::size_t end) {
    std::vector<FromItem> items;
    std::size_t start = begin;
    std::size_t comma = TokenStream::npos;
    auto finish = [&](std::size_t stop) {
        FromItem item;
        item.begin = start;
        item.end = stop;
        item.comma = comma;
        // Groups inside the item are jumped over, so JOIN within a sub-select does not mark the
        // item.
        for (std::size_t i = start; i < stop; ++i) {
            if (ts.isOp(i, "(") && ts.match(i) != TokenStream::npos && ts.match(i) < stop)
                i = ts.match(i);
            else if (ts.isKeyword(i, "JOIN"))
                item.ansiJoin = true;
        }
        if (!item.ansiJoin && start < stop) {
            std::size_t afterName = start;
            std::vector<std::string> parts;
            if (ts.isOp(start, "(") && ts.match(start) != TokenStream::npos && ts.match(start) < stop) {
                afterName = ts.match(start) + 1;
            } else if (ts.isName(start)) {
                afterName = dottedNameEnd(ts, start);
                for (std::size_t i = start; i < afterName; i += 2) parts.push_back(ts.nameKey(i));
            }
            // An alias is exactly one name token ending the item. "s.emp e" gives [e], "s.emp"
            // gives [emp, s.emp], and any other trailing text leaves names empty.
            bool hasAlias = afterName + 1 == stop && ts.isName(afterName);
            if (hasAlias)
                item.names.push_back(ts.nameKey(afterName));
            else if (!parts.empty() && afterName == stop) {
                item.names.push_back(parts.back());
                std::string full;
                for (const auto& p : parts) appendPart(full, ".", p);
                if (parts.size() > 1) item.names.push_back(full);
            }
            std::string fullName;
            for (const auto& p : parts) appendPart(fullName, ".", p);
            // Only DUAL itself or with an alias: other text after it is left for the
            // engine to refuse, never dropped with the table.
            item.dual = (fullName == "dual" || fullName == "sys.dual") && (afterName == stop || hasAlias);
        }
        items.push_back(std::move(item));
    };
    // Only parentheses set depth here. finish(end) always runs, so an empty list still yields one
    // item with no names.
    int depth = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (ts.isOp(i, "("))
            ++depth;
        else if (ts.isOp(i, ")"))
            --depth;
        else if (depth == 0 && ts.isOp(i, ",")) {
            finish(i);
            start = i + 1;
            comma = i;
        }
    }
    finish(end);
    return items;
}

std::vector<Conjunct> splitConjuncts(const TokenStream& ts, std::size_t whereToken, std::size_t end) {
    std::vector<Conjunct> out;
    splitInto(ts, whereToken + 1, end, whereToken, {}, out, 0);
    return out;
}

} // namespace korva::dialect
