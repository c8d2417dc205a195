#include "translation_cache.h"

namespace korva::dialect {

const Translation& TranslationCache::get(std::string_view oracleSql, Target target)
{
    auto& entries = target == Target::SQLite ? sqlite_ : postgres_;
    auto it = entries.find(oracleSql);
    if (it != entries.end())
        return it->second;
    Translation translation = translate(oracleSql, target, catalog_);
    return entries.emplace(std::string(oracleSql), std::move(translation)).first->second;
}

} // namespace korva::dialect
