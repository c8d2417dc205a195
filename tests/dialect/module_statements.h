#pragma once

// The module's statements, as the windows and routines hold them (lines
// joined by CR LF, as a query's text joins them).

#include <string>

namespace korva::dialect::test {

// Q_RelatorioSaldoProduzir, both optional blocks switched on.
inline const std::string balanceStatement =
    "select z.*\r\n"
    "      ,nvl(z.peso,0) - nvl(z.produzido,0)- nvl(expedido,0) aproduzir\r\n"
    "  from (\r\n"
    "select t.codigo_produto\r\n"
    "      ,t.descricao\r\n"
    "      ,t.sif\r\n"
    "      ,t.id_recepcao_produto\r\n"
    "      ,t.id_recepcao_item_rastreado\r\n"
    "      ,t.tipo_certificado\r\n"
    "      ,t.certificado_sanitario\r\n"
    "      ,t.data_producao\r\n"
    "      ,nvl(sum(t.peso),0) recebido\r\n"
    "      ,nvl(sum(t.expedido),0) expedido\r\n"
    "      ,nvl(sum(t.peso),0) peso\r\n"
    "      ,nvl((select sum(ll.peso)\r\n"
    "         from korva_pcp.lote_entrada ll\r\n"
    "        where ll.id_item_recepcao_produto is null\r\n"
    "          and ll.id_item_lote_devolucao is null\r\n"
    "          and ll.id_rastreio_origem = t.id_recepcao_item_rastreado\r\n"
    "          and ll.data_etiqueta <= :data_base),0)+\r\n"
    "       nvl((select sum(lr.peso)\r\n"
    "              from korva_pcp.lote_entrada lr\r\n"
    "             where lr.id_rastreio_origem = t.id_recepcao_item_rastreado\r\n"
    "               and lr.expedido = 1\r\n"
    "               and lr.Id_Requisicao_Produto_Item is not null),0) produzido\r\n"
    "  from (\r\n"
    "select pr.codigo_produto\r\n"
    "      ,pr.descricao\r\n"
    "      ,nvl(ri.sif,f.sif) sif\r\n"
    "      ,r.id_recepcao_produto\r\n"
    "      ,nvl(ri.tipo , r.tipo_certificado ) tipo_certificado\r\n"
    "      ,nvl(ri.documento, r.certificado_sanitario ) certificado_sanitario\r\n"
    "      ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA) data_producao\r\n"
    "      ,l.numero_caixa\r\n"
    "      ,l.peso\r\n"
    "      ,ri.id_recepcao_item_rastreado\r\n"
    "      ,case when (l.expedido = 1) and l.Id_Requisicao_Produto_Item IS NULL AND  (L.DATA_MOVIMENTACAO_SAIDA <= :DATA_BASE) then l.peso else 0 end expedido\r\n"
    "  from korva_pcp.lote_entrada l\r\n"
    "      ,korva_ven.item_recepcao_produto irp\r\n"
    "      ,korva_ven.recepcao_produto r\r\n"
    "      ,korva_ven.produto pr\r\n"
    "      ,korva_pcp.recepcao_item_rastreado ri\r\n"
    "      ,korva_mat.fornecedor              f\r\n"
    " where f.id_entidade(+)  = r.id_entidade\r\n"
    "   and ((:FILTRA_PRODUTOS = 1) AND (PR.CODIGO_PRODUTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1))\r\n"
    "        OR  (:FILTRA_PRODUTOS = 0)\r\n"
    "       )\r\n"
    "   and pr.sequencial_produto = l.sequencial_produto\r\n"
    "   AND ((:FILTRA_SIF = 1) AND (NVL(RI.SIF,F.SIF) IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2))\r\n"
    "        OR  (:FILTRA_SIF = 0)\r\n"
    "       )\r\n"
    "   and r.data_recepcao between :data_inicial and :data_final\r\n"
    "  /*TIPO_DOC(I)*/   AND nvl(ri.tipo , r.tipo_certificado )      = :TIPO_DOC /*TIPO_DOC(F)*/\r\n"
    "  /*NUMERO_DOC(I)*/ AND nvl(ri.documento, r.certificado_sanitario ) = :NUMERO_DOC /*NUMERO_DOC(F)*/\r\n"
    "   and ri.id_recepcao_item_rastreado   = l.id_rastreio_origem\r\n"
    "   and l.id_item_recepcao_produto      = irp.id_item_recepcao_produto\r\n"
    "   and irp.id_recepcao_produto         = r.id_recepcao_produto\r\n"
    "   and r.codigo_empresa                = :CODIGO_EMPRESA\r\n"
    "   and r.Utiliza_Rastreabilidade_Abate = 1\r\n"
    "   and nvl(ri.ignorar_recepcao,0) = 0\r\n"
    " group by pr.codigo_produto\r\n"
    "         ,pr.descricao\r\n"
    "         ,nvl(ri.sif,f.sif)\r\n"
    "         ,r.id_recepcao_produto\r\n"
    "         ,r.tipo_certificado\r\n"
    "         ,r.certificado_sanitario\r\n"
    "         ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA)\r\n"
    "         ,ri.tipo\r\n"
    "         ,ri.documento\r\n"
    "         ,l.numero_caixa\r\n"
    "         ,l.peso\r\n"
    "         ,l.expedido\r\n"
    "         ,L.DATA_MOVIMENTACAO_SAIDA\r\n"
    "         ,ri.id_recepcao_item_rastreado\r\n"
    "         ,l.Id_Requisicao_Produto_Item\r\n"
    "   ) t\r\n"
    "   group by t.codigo_produto\r\n"
    "      ,t.descricao\r\n"
    "      ,t.sif\r\n"
    "      ,t.id_recepcao_produto\r\n"
    "      ,t.id_recepcao_item_rastreado\r\n"
    "      ,t.tipo_certificado\r\n"
    "      ,t.certificado_sanitario\r\n"
    "      ,t.data_producao\r\n"
    "      ,t.id_recepcao_item_rastreado\r\n"
    ")z\r\n"
    "\r\n"
    "\r\n"
    " order by z.codigo_produto\r\n"
    "      ,z.descricao\r\n"
    "      ,z.sif\r\n"
    "      ,z.id_recepcao_produto\r\n"
    "      ,z.tipo_certificado\r\n"
    "      ,z.certificado_sanitario\r\n"
    "      ,z.data_producao";

// Q_Empresa.
inline const std::string companyStatement =
    "select /*PRG# 351*/ codigo_empresa,\r\n"
    "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social\r\n"
    "from korva_fis.empresa\r\n"
    "where KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1\r\n"
    "order by empresa.razao_social";

// Receiving-order search: followed by the company code and the ordering.
inline const std::string receivingOrderSearchHead =
    " SELECT /*PRG #7179*/ p.id_recepcao_produto \"Recepção Produto\"        ,p.id_entidade \"Fornecedor\"        ,e.nome \"Razão Social\"        ,p.data_recepcao \"Data Recepção\"        ,p.numero_nota_entrada \"Nota Entrada\"        ,ep.codigo_entidade \"Código Pecuarista\"        ,ep.nome \"Pecuarista\"        ,case when (f.sif is not null and f.orgao_sanitario is null) then                 'SIF'                                                             else                                                                            f.orgao_sanitario end || ' - ' || f.sif \"Orgão Sanitário\"           , case when p.tipo_certificado is not null then                                   p.tipo_certificado || ' - ' ||p.certificado_sanitario else p.certificado_sanitario end  \"Certificado\"     FROM korva_ven.recepcao_produto p        ,korva_ven.entidade e        ,korva_pec.pecuarista pec        ,korva_ven.entidade ep        ,korva_mat.fornecedor f   WHERE p.id_entidade = e.id_entidade(+)     AND P.Id_Pecuarista = pec.id_pecuarista(+)     AND pec.id_entidade = ep.id_entidade(+)     AND e.id_entidade   = f.id_entidade(+)     AND p.codigo_empresa = ";

// Receiving-order check (27 lines).
inline const std::string receivingOrderCheck =
    " SELECT /*PRG #7179*/ e.nome, \r\n"
    "        ep.codigo_entidade Teste, \r\n"
    "        ep.codigo_entidade || ' - ' || ep.nome Pecuarista, \r\n"
    "        ep.nome Pecuarista_Grid, \r\n"
    "        p.tipo_certificado, \r\n"
    "        case when (f.sif is not null and f.orgao_sanitario is null) then  \r\n"
    "               'SIF'                                                                      \r\n"
    "         else                                                                               \r\n"
    "               f.orgao_sanitario                                                            \r\n"
    "         end orgao_sanitario ,                                                              \r\n"
    "        f.sif ,                                                                             \r\n"
    "        p.certificado_sanitario,                                                            \r\n"
    "        p.tipo_rastreabilidade,                                                             \r\n"
    "        (select max(1)                                                                      \r\n"
    "           from KORVA_PCP.RECEPCAO_ITEM_RASTREADO I                                         \r\n"
    "           WHERE I.ID_RECEPCAO_PRODUTO = P.ID_RECEPCAO_PRODUTO )  possui_rastreabilidade    \r\n"
    "   FROM korva_ven.recepcao_produto p \r\n"
    "       ,korva_ven.entidade e \r\n"
    "       ,korva_pec.pecuarista pec\r\n"
    "       ,korva_ven.entidade ep \r\n"
    "       ,korva_mat.fornecedor f  \r\n"
    "  WHERE p.id_entidade = e.id_entidade(+) \r\n"
    "    AND p.id_pecuarista = pec.id_pecuarista(+) \r\n"
    "    AND pec.id_entidade = ep.id_entidade(+) \r\n"
    "    AND f.id_entidade(+)  = e.id_entidade     \r\n"
    "    AND p.codigo_empresa = :codigo_empresa \r\n"
    "    AND p.id_recepcao_produto = :id_recepcao_produto ";

// Product picker.
inline const std::string productPicker =
    "SELECT P.CODIGO_PRODUTO \"Código\",        P.DESCRICAO \"Descrição\"              FROM KORVA_VEN.PRODUTO P                 ORDER BY P.CODIGO_PRODUTO                ";

} // namespace korva::dialect::test
