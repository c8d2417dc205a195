#pragma once

#include "translator.h"

#include <cstddef>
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
// the equivalent.
class TranslationCache {
public:
    explicit TranslationCache(Catalog catalog, std::size_t capacity = 1024);

    // The translation; shared, so it stays valid while the caller holds it
    // even if the cache drops it meanwhile.
    std::shared_ptr<const Translation> get(std::string_view oracleSql, Target target);
    std::size_t size() const;

private:
    using Entry = std::pair<std::string, std::shared_ptr<const Translation>>; // key, translation
    const Catalog catalog_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_;                                                // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_; // keys point into recent_
};

} // namespace korva::dialect
