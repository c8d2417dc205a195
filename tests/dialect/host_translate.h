#pragma once

#include "platform/db/dialect/translator.h"
#include "schema/host_profile.h"

#include <string_view>

namespace korva::dialect::test {

// Translation with the host database's catalog, as the host's connections use it.
inline Translation translate(std::string_view oracleSql, Target target) {
    return dialect::translate(oracleSql, target, schema::hostCatalog());
}

} // namespace korva::dialect::test
