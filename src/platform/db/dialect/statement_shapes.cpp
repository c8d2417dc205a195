/*
 * Keeps a process-wide registry that maps each statement, keyed by target and token sequence, to a
 * faster equivalent and the unique keys it depends on. add() checks that both texts bind the same
 * parameters and then stores the equivalent, replacing any earlier one for the same key. find()
 * and keys() read the registry under the same mutex. The AsWritten guard raises a counter that
 * active() reports.
 */
#include "statement_shapes.h"

#include "tokenizer.h"
#include "translation_error.h"

#include <set>

namespace korva::dialect {

namespace {

// The statement as a sequence of tokens: names folded, everything else as
// written, separated by a byte no token holds.
char targetLetter(Target target) { return target == Target::SQLite ? 'S' : 'P'; }

// Example: "select :X" on SQLite gives "S", then the separator, "a" and "SELECT", then the
// separator, "e" and "x". Each kind letter keeps an identifier and a same-text string from
// colliding.
std::string tokenKey(Target target, std::string_view sql) {
    std::string key(1, targetLetter(target));
    for (const Token& t : tokenize(sql).tokens) {
        key += '\x1f';
        key += static_cast<char>('a' + static_cast<int>(t.kind));
        if (t.kind == Token::Kind::Ident || t.kind == Token::Kind::Param)
            key += t.upper;
        else
            key += tokenText(sql, t);
    }
    return key;
}

// A set, so order and repeats do not matter, and :Id equals :ID.
std::set<std::string> foldedParameters(std::string_view sql) {
    std::set<std::string> names;
    for (const Token& t : tokenize(sql).tokens)
        if (t.kind == Token::Kind::Param) names.insert(t.upper);
    return names;
}

} // namespace

StatementShapes& StatementShapes::instance() {
    static StatementShapes shapes;
    return shapes;
}

void StatementShapes::add(Target target, std::string_view written, std::string_view shape, UniqueKeys restsOn) {
    if (foldedParameters(written) != foldedParameters(shape))
        throw TranslationError("E_SHAPE_PARAMETERS", 0,
                               "the equivalent of a statement must bind the statement's own parameters", shape);
    std::string key = tokenKey(target, written);
    // Built before the lock is taken, so the lock is held only for the insert.
    Equivalent equivalent{std::string(shape), std::make_shared<const UniqueKeys>(std::move(restsOn))};
    const std::lock_guard lock(mutex_);
    shapes_.insert_or_assign(std::move(key), std::move(equivalent));
}

UniqueKeys StatementShapes::keys(Target target) const {
    std::set<UniqueKey> all;
    const std::lock_guard lock(mutex_);
    for (const auto& [key, equivalent] : shapes_)
        if (key.front() == targetLetter(target)) all.insert(equivalent.restsOn->begin(), equivalent.restsOn->end());
    return {all.begin(), all.end()};
}

std::optional<StatementShapes::Equivalent> StatementShapes::find(Target target, std::string_view statement) const {
    {
        const std::lock_guard lock(mutex_);
        // Cheap exit when nothing is registered, so no tokenizing happens then. The key is built
        // outside the lock.
        if (shapes_.empty()) return std::nullopt;
    }
    std::string key;
    try {
        key = tokenKey(target, statement);
    } catch (const TranslationError&) {
        return std::nullopt; // the translation reports it
    }
    const std::lock_guard lock(mutex_);
    const auto it = shapes_.find(key);
    if (it == shapes_.end()) return std::nullopt;
    // Returns a copy; the shared_ptr keeps the keys alive after a later add() replaces the entry.
    return it->second;
}

StatementShapes::AsWritten::AsWritten() { ++instance().suspended_; }

StatementShapes::AsWritten::~AsWritten() { --instance().suspended_; }

} // namespace korva::dialect
