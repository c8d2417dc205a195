#pragma once

#include "translator.h"

#include <string_view>

namespace korva::dialect {

// Rewrites one Oracle statement (query, DML, anonymous block, SET ROLE) into
// the target's statements. translate() is its only user; see translator.h.
Translation rewriteStatement(std::string_view sql, Target target, const Catalog& catalog);

} // namespace korva::dialect
