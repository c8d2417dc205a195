#pragma once

#include "translator.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace korva::dialect {

// Translations remembered by (text, target). Entries are never evicted, so a
// returned reference stays valid as long as the cache lives. Failed
// translations are not remembered: the error is raised again on every call.
class TranslationCache {
public:
    explicit TranslationCache(Catalog catalog) : catalog_(std::move(catalog)) {}

    const Translation& get(std::string_view oracleSql, Target target);
    std::size_t size() const { return sqlite_.size() + postgres_.size(); }

private:
    Catalog catalog_;
    std::map<std::string, Translation, std::less<>> sqlite_;
    std::map<std::string, Translation, std::less<>> postgres_;
};

} // namespace korva::dialect
