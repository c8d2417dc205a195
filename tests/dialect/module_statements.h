#pragma once

// The module's statements, as the windows and routines hold them (lines
// joined by CR LF, as a query's text joins them).

#include "reports/saldo_produzir/core/ordem_recebimento.h"
#include "reports/saldo_produzir/core/statements.h"

#include <QStringList>

#include <string>

namespace korva::dialect::test {

// Lines joined by CR LF, as a query's text joins them.
inline std::string joinedAsQueryText(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n")).toStdString();
}

// Q_RelatorioSaldoProduzir, both optional blocks switched on.
inline const std::string balanceStatement = joinedAsQueryText(korva::textoRelatorioSaldoProduzir());

// Q_Empresa.
inline const std::string companyStatement = joinedAsQueryText(korva::textoEmpresa());

// Receiving-order search: followed by the company code and the ordering.
inline const std::string receivingOrderSearchHead =
    " SELECT /*PRG #7179*/ p.id_recepcao_produto \"Recepção Produto\"        ,p.id_entidade \"Fornecedor\"        "
    ",e.nome \"Razão Social\"        ,p.data_recepcao \"Data Recepção\"        ,p.numero_nota_entrada \"Nota Entrada\" "
    "       ,ep.codigo_entidade \"Código Pecuarista\"        ,ep.nome \"Pecuarista\"        ,case when (f.sif is not "
    "null and f.orgao_sanitario is null) then                 'SIF'                                                    "
    "         else                                                                            f.orgao_sanitario end || "
    "' - ' || f.sif \"Orgão Sanitário\"           , case when p.tipo_certificado is not null then                      "
    "             p.tipo_certificado || ' - ' ||p.certificado_sanitario else p.certificado_sanitario end  "
    "\"Certificado\"     FROM korva_ven.recepcao_produto p        ,korva_ven.entidade e        ,korva_pec.pecuarista "
    "pec        ,korva_ven.entidade ep        ,korva_mat.fornecedor f   WHERE p.id_entidade = e.id_entidade(+)     AND "
    "P.Id_Pecuarista = pec.id_pecuarista(+)     AND pec.id_entidade = ep.id_entidade(+)     AND e.id_entidade   = "
    "f.id_entidade(+)     AND p.codigo_empresa = ";

// Receiving-order check (27 lines).
inline const std::string receivingOrderCheck = joinedAsQueryText(korva::textoOrdemRecebimento());

// Product picker.
inline const std::string productPicker =
    "SELECT P.CODIGO_PRODUTO \"Código\",        P.DESCRICAO \"Descrição\"              FROM KORVA_VEN.PRODUTO P        "
    "         ORDER BY P.CODIGO_PRODUTO                ";

} // namespace korva::dialect::test
