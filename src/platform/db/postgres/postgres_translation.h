#pragma once

#include "platform/db/dialect/translation_cache.h"

#include <QString>

#include <memory>

namespace korva::db::postgres {

// The module's statement in the PostgreSQL dialect, from the driver's cache
// (its profile's catalogue). Throws DatabaseError (with the statement) when
// the text cannot be translated.
std::shared_ptr<const dialect::Translation> translateForServer(dialect::TranslationCache& cache,
                                                               const QString& moduleText);

} // namespace korva::db::postgres
