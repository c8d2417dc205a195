#include "translation_cache.h"

#include "statement_shapes.h"

namespace korva::dialect {

namespace {

// A statement's translation differs by target and by whether it may come from
// a registered equivalent ('=') or is the statement as written ('w'): tests
// run statements as written too, and so does a connection whose database
// lacks the keys an equivalent rests on.
std::string keyOf(std::string_view oracleSql, Target target, char form) {
    std::string key;
    key.reserve(oracleSql.size() + 2);
    key += target == Target::SQLite ? 'S' : 'P';
    key += form;
    key += oracleSql;
    return key;
}

} // namespace

TranslationCache::TranslationCache(Catalog catalog, std::size_t capacity)
    : catalog_(std::move(catalog)), capacity_(capacity == 0 ? 1 : capacity) {}

std::shared_ptr<const Translation> TranslationCache::get(std::string_view oracleSql, Target target,
                                                         const KeysHold& keysHold) {
    if (mayHoldSecret(oracleSql)) return std::make_shared<const Translation>(translate(oracleSql, target, catalog_));
    const auto asWritten = [&] {
        return Cached{std::make_shared<const Translation>(translate(oracleSql, target, catalog_)), nullptr};
    };
    const StatementShapes& shapes = StatementShapes::instance();
    if (shapes.active()) {
        const Cached shaped = lookup(keyOf(oracleSql, target, '='), [&] {
            const std::optional<StatementShapes::Equivalent> equivalent = shapes.find(target, oracleSql);
            if (!equivalent) return asWritten();
            return Cached{std::make_shared<const Translation>(translate(equivalent->text, target, catalog_)),
                          equivalent->restsOn};
        });
        // Asked outside the lock: the connection may ask its database.
        if (!shaped.restsOn || shaped.restsOn->empty() || (keysHold && keysHold(*shaped.restsOn)))
            return shaped.translation;
    }
    return lookup(keyOf(oracleSql, target, 'w'), asWritten).translation;
}

TranslationCache::Cached TranslationCache::lookup(std::string key, const std::function<Cached()>& make) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = index_.find(key); it != index_.end()) {
            recent_.splice(recent_.begin(), recent_, it->second);
            return it->second->second;
        }
    }
    // Translated outside the lock: it is pure, and another thread's lookups need not wait.
    Cached made = make();
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) return it->second->second; // another thread was quicker
    recent_.emplace_front(std::move(key), made);
    index_.emplace(recent_.front().first, recent_.begin());
    if (recent_.size() > capacity_) {
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return made;
}

std::size_t TranslationCache::size() const {
    std::lock_guard lock(mutex_);
    return recent_.size();
}

} // namespace korva::dialect
