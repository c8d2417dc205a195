#include "translation_cache.h"

#include "statement_shapes.h"

namespace korva::dialect {

namespace {

// A statement's translation differs by target and by whether registered
// equivalents apply (tests run statements as written too).
std::string keyOf(std::string_view oracleSql, Target target, bool shaped) {
    std::string key;
    key.reserve(oracleSql.size() + 2);
    key += target == Target::SQLite ? 'S' : 'P';
    key += shaped ? '=' : 'w';
    key += oracleSql;
    return key;
}

} // namespace

TranslationCache::TranslationCache(Catalog catalog, std::size_t capacity)
    : catalog_(std::move(catalog)), capacity_(capacity == 0 ? 1 : capacity) {}

std::shared_ptr<const Translation> TranslationCache::get(std::string_view oracleSql, Target target) {
    if (mayHoldSecret(oracleSql)) return std::make_shared<const Translation>(translate(oracleSql, target, catalog_));
    const StatementShapes& shapes = StatementShapes::instance();
    const bool shaped = shapes.active();
    std::string key = keyOf(oracleSql, target, shaped);
    {
        std::lock_guard lock(mutex_);
        if (auto it = index_.find(key); it != index_.end()) {
            recent_.splice(recent_.begin(), recent_, it->second);
            return it->second->second;
        }
    }
    // Translated outside the lock: it is pure, and another thread's lookups need not wait.
    const std::optional<std::string> shape = shaped ? shapes.find(target, oracleSql) : std::nullopt;
    auto translation = std::make_shared<const Translation>(translate(shape ? *shape : oracleSql, target, catalog_));
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) return it->second->second; // another thread was quicker
    recent_.emplace_front(std::move(key), translation);
    index_.emplace(recent_.front().first, recent_.begin());
    if (recent_.size() > capacity_) {
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return translation;
}

std::size_t TranslationCache::size() const {
    std::lock_guard lock(mutex_);
    return recent_.size();
}

} // namespace korva::dialect
