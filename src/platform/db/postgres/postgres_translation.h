#pragma once

#include "platform/db/dialect/translation_cache.h"
#include "platform/db/shape_keys.h"

#include <QString>

#include <memory>

namespace korva::db::postgres {

// The module's statement in the PostgreSQL dialect, from the driver's cache
// (its profile's catalogue); from a registered equivalent where `keys`, the
// connection's, says the keys it rests on hold. Throws DatabaseError (with
// the statement) when the text cannot be translated.
std::shared_ptr<const dialect::Translation> translateForServer(dialect::TranslationCache& cache, ShapeKeys& keys,
                                                               const QString& moduleText);

} // namespace korva::db::postgres
