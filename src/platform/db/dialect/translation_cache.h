#pragma once

#include "translator.h"
#include "unique_key.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korva::dialect {

// Translations remembered by (text, target), the most recently used kept up
// to a fixed number so that texts built at run time cannot grow it without
// bound. Safe to call from several threads. A text that may hold a secret
// (SET ROLE ... IDENTIFIED BY) is translated every time and never kept.
// Failed translations are not remembered: the error is raised again. A
// statement with a registered equivalent (StatementShapes) is translated from
// the equivalent where the connection asking says the keys it rests on hold.
class TranslationCache {
public:
    // Whether the database of the connection asking declares every key of
    // the list; it may ask the database. The cache is shared by connections
    // to different databases, so this is the connection's answer, never kept
    // here.
    using KeysHold = std::function<bool(const UniqueKeys& keys)>;

    explicit TranslationCache(Catalog catalog, std::size_t capacity = 1024);

    // The translation; shared, so it stays valid while the caller holds it
    // even if the cache drops it meanwhile. Without `keysHold` only
    // equivalents that rest on no key apply.
    std::shared_ptr<const Translation> get(std::string_view oracleSql, Target target, const KeysHold& keysHold = {});
    std::size_t size() const;

private:
    struct Cached {
        std::shared_ptr<const Translation> translation;
        std::shared_ptr<const UniqueKeys> restsOn; // the equivalent's keys; null for the statement as written
    };
    using Entry = std::pair<std::string, Cached>; // key, translation

    // The entry under `key`, made by `make` (outside the lock) when missing.
    Cached lookup(std::string key, const std::function<Cached()>& make);

    const Catalog catalog_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_;                                                // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_; // keys point into recent_
};

} // namespace korva::dialect
