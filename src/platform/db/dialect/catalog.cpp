/*
 * Builds the host database's catalog once, on first call: six schemas, three packages, two
 * routines and one session-private table, with every other member empty.
 */
#include "catalog.h"

namespace korva::dialect {

const Catalog& Catalog::host()
{
    static const Catalog catalog{
        {"korva", "korva_fis", "korva_ven", "korva_pcp", "korva_mat", "korva_pec"},
        {"korva.pkg_korva", "korva.pkg_erro", "korva_fis.pkg_inconsistencia_contabil"},
        {"korva.permissao_empresa", "korva.set_nls_parameters"},
        {"korva.clausula_in"},
    };
    return catalog;
}

} // namespace korva::dialect
