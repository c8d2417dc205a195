/*
 * Gives translate() its body by passing the text, target and catalog straight to the statement
 * rewriter.
 */
#include "translator.h"

#include "statement_rewriter.h"

namespace korva::dialect {

Translation translate(std::string_view oracleSql, Target target, const Catalog& catalog) {
    return rewriteStatement(oracleSql, target, catalog);
}

} // namespace korva::dialect
