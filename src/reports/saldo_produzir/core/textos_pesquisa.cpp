/*
 * Builds the statement texts of R201's three search dialogs: receiving orders, products and SIF
 * numbers. The order search is joined from a fixed head ending at "p.codigo_empresa = ", then the
 * company code and the sort. The SIF search leaves the company to the :codigo_empresa parameter,
 * and the product search has no filter at all.
 */
#include "textos_pesquisa.h"

namespace korva {

namespace {

// Held as one line, as the window has always sent it, up to the company code.
QString cabecaPesquisaOrdemRecebimento() {
    // Outer joins link each reception to its entity, its pecuarista's entity and its fornecedor,
    // so an order that lacks any of them is still listed. The Orgão Sanitário column shows 'SIF'
    // when the supplier has a SIF but no orgao_sanitario.
    return QStringLiteral(
        " SELECT /*PRG #7179*/ p.id_recepcao_produto \"Recepção Produto\"        ,p.id_entidade \"Fornecedor\"        "
        ",e.nome \"Razão Social\"        ,p.data_recepcao \"Data Recepção\"        ,p.numero_nota_entrada \"Nota "
        "Entrada\"        ,ep.codigo_entidade \"Código Pecuarista\"        ,ep.nome \"Pecuarista\"        ,case when "
        "(f.sif is not null and f.orgao_sanitario is null) then                 'SIF'                                  "
        "                           else                                                                            "
        "f.orgao_sanitario end || ' - ' || f.sif \"Orgão Sanitário\"           , case when p.tipo_certificado is not "
        "null then                                   p.tipo_certificado || ' - ' ||p.certificado_sanitario else "
        "p.certificado_sanitario end  \"Certificado\"     FROM korva_ven.recepcao_produto p        ,korva_ven.entidade "
        "e        ,korva_pec.pecuarista pec        ,korva_ven.entidade ep        ,korva_mat.fornecedor f   WHERE "
        "p.id_entidade = e.id_entidade(+)     AND P.Id_Pecuarista = pec.id_pecuarista(+)     AND pec.id_entidade = "
        "ep.id_entidade(+)     AND e.id_entidade   = f.id_entidade(+)     AND p.codigo_empresa = ");
}

} // namespace

// The code is written with no decimals, e.g. 3 becomes "3". Sorting by id descending puts the
// highest order numbers first.
QString textoPesquisaOrdemRecebimento(double codigoEmpresa) {
    return cabecaPesquisaOrdemRecebimento() + QString::number(codigoEmpresa, 'f', 0) +
           QStringLiteral("  Order by p.id_recepcao_produto desc ");
}

QString textoPesquisaProduto() {
    return QStringLiteral("SELECT P.CODIGO_PRODUTO \"Código\",        P.DESCRICAO \"Descrição\"              FROM "
                          "KORVA_VEN.PRODUTO P                 ORDER BY P.CODIGO_PRODUTO                ");
}

// One line, as the search dialogs take their statements.
QString textoPesquisaSif() {
    // FM drops to_char's padding, so the SIF shows as plain digits. The count is of distinct
    // orders per SIF, and the outer join keeps orders without a tracked item, whose SIF is then
    // the supplier's.
    return QStringLiteral("SELECT /*PRG #7179*/ to_char(nvl(ri.sif, f.sif), 'FM9999999999') \"Número SIF\" "
                          "      ,count(distinct r.id_recepcao_produto) \"Ordens Recebimento\" "
                          "  FROM korva_ven.recepcao_produto r "
                          "      ,korva_pcp.recepcao_item_rastreado ri "
                          "      ,korva_mat.fornecedor f "
                          " WHERE ri.id_recepcao_produto(+) = r.id_recepcao_produto "
                          "   AND f.id_entidade(+) = r.id_entidade "
                          "   AND r.codigo_empresa = :codigo_empresa "
                          "   AND nvl(ri.sif, f.sif) is not null "
                          " GROUP BY nvl(ri.sif, f.sif) "
                          " ORDER BY nvl(ri.sif, f.sif)");
}

} // namespace korva
