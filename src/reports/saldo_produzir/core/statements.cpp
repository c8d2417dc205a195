#include "statements.h"

namespace korva {

// The balance statement exactly as the report holds it, optional blocks on.
// The receiving-order block restricts the report to the order its heading
// names. On a database that declares the keys it rests on, an equivalent shape
// of it runs in its place (forma_saldo_produzir.cpp, registered per engine and
// block combination): a change here is a change there too, and the shape tests
// compare the two.
const QStringList& textoRelatorioSaldoProduzir() {
    // The statement has three levels. The innermost select keeps the company's tracked receptions
    // in the date range, grouped down to each lot's box, weight and shipping fields. It checks the
    // product and SIF lists only when their FILTRA flag is 1. Its expedido is the lot weight when
    // the lot was shipped without a requisition on or before :data_base. The middle level sums per
    // tracked item and adds produzido from lote_entrada rows with that origin. The outer level
    // computes aproduzir as peso - produzido - expedido, e.g. 100 - 30 - 20 = 50.
    static const QStringList linhas = {
        QStringLiteral("select z.*"),
        QStringLiteral("      ,nvl(z.peso,0) - nvl(z.produzido,0)- nvl(expedido,0) aproduzir"),
        QStringLiteral("  from ("),
        QStringLiteral("select t.codigo_produto"),
        QStringLiteral("      ,t.descricao"),
        QStringLiteral("      ,t.sif"),
        QStringLiteral("      ,t.id_recepcao_produto"),
        QStringLiteral("      ,t.id_recepcao_item_rastreado"),
        QStringLiteral("      ,t.tipo_certificado"),
        QStringLiteral("      ,t.certificado_sanitario"),
        QStringLiteral("      ,t.data_producao"),
        QStringLiteral("      ,nvl(sum(t.peso),0) recebido"),
        QStringLiteral("      ,nvl(sum(t.expedido),0) expedido"),
        QStringLiteral("      ,nvl(sum(t.peso),0) peso"),
        QStringLiteral("      ,nvl((select sum(ll.peso)"),
        QStringLiteral("         from korva_pcp.lote_entrada ll"),
        QStringLiteral("        where ll.id_item_recepcao_produto is null"),
        QStringLiteral("          and ll.id_item_lote_devolucao is null"),
        QStringLiteral("          and ll.id_rastreio_origem = t.id_recepcao_item_rastreado"),
        QStringLiteral("          and ll.data_etiqueta <= :data_base),0)+"),
        QStringLiteral("       nvl((select sum(lr.peso)"),
        QStringLiteral("              from korva_pcp.lote_entrada lr"),
        QStringLiteral("             where lr.id_rastreio_origem = t.id_recepcao_item_rastreado"),
        QStringLiteral("               and lr.expedido = 1"),
        QStringLiteral("               and lr.Id_Requisicao_Produto_Item is not null),0) produzido"),
        QStringLiteral("  from ("),
        QStringLiteral("select pr.codigo_produto"),
        QStringLiteral("      ,pr.descricao"),
        QStringLiteral("      ,nvl(ri.sif,f.sif) sif"),
        QStringLiteral("      ,r.id_recepcao_produto"),
        QStringLiteral("      ,nvl(ri.tipo , r.tipo_certificado ) tipo_certificado"),
        QStringLiteral("      ,nvl(ri.documento, r.certificado_sanitario ) certificado_sanitario"),
        QStringLiteral("      ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA) data_producao"),
        QStringLiteral("      ,l.numero_caixa"),
        QStringLiteral("      ,l.peso"),
        QStringLiteral("      ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("      ,case when (l.expedido = 1) and l.Id_Requisicao_Produto_Item IS NULL AND  "
                       "(L.DATA_MOVIMENTACAO_SAIDA <= :DATA_BASE) then l.peso else 0 end expedido"),
        QStringLiteral("  from korva_pcp.lote_entrada l"),
        QStringLiteral("      ,korva_ven.item_recepcao_produto irp"),
        QStringLiteral("      ,korva_ven.recepcao_produto r"),
        QStringLiteral("      ,korva_ven.produto pr"),
        QStringLiteral("      ,korva_pcp.recepcao_item_rastreado ri"),
        QStringLiteral("      ,korva_mat.fornecedor              f"),
        QStringLiteral(" where f.id_entidade(+)  = r.id_entidade"),
        QStringLiteral("   and ((:FILTRA_PRODUTOS = 1) AND (PR.CODIGO_PRODUTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN "
                       "WHERE CHAVE = 1))"),
        QStringLiteral("        OR  (:FILTRA_PRODUTOS = 0)"),
        QStringLiteral("       )"),
        QStringLiteral("   and pr.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("   AND ((:FILTRA_SIF = 1) AND (NVL(RI.SIF,F.SIF) IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN "
                       "WHERE CHAVE = 2))"),
        QStringLiteral("        OR  (:FILTRA_SIF = 0)"),
        QStringLiteral("       )"),
        QStringLiteral("   and r.data_recepcao between :data_inicial and :data_final"),
        QStringLiteral("  /*TIPO_DOC(I)*/   AND nvl(ri.tipo , r.tipo_certificado )      = :TIPO_DOC /*TIPO_DOC(F)*/"),
        QStringLiteral(
            "  /*NUMERO_DOC(I)*/ AND nvl(ri.documento, r.certificado_sanitario ) = :NUMERO_DOC /*NUMERO_DOC(F)*/"),
        QStringLiteral("  /*ORDEM_RECEBIMENTO(I)*/ AND r.id_recepcao_produto = :ORDEM_RECEBIMENTO "
                       "/*ORDEM_RECEBIMENTO(F)*/"),
        QStringLiteral("   and ri.id_recepcao_item_rastreado   = l.id_rastreio_origem"),
        QStringLiteral("   and l.id_item_recepcao_produto      = irp.id_item_recepcao_produto"),
        QStringLiteral("   and irp.id_recepcao_produto         = r.id_recepcao_produto"),
        QStringLiteral("   and r.codigo_empresa                = :CODIGO_EMPRESA"),
        QStringLiteral("   and r.Utiliza_Rastreabilidade_Abate = 1"),
        QStringLiteral("   and nvl(ri.ignorar_recepcao,0) = 0"),
        QStringLiteral(" group by pr.codigo_produto"),
        QStringLiteral("         ,pr.descricao"),
        QStringLiteral("         ,nvl(ri.sif,f.sif)"),
        QStringLiteral("         ,r.id_recepcao_produto"),
        QStringLiteral("         ,r.tipo_certificado"),
        QStringLiteral("         ,r.certificado_sanitario"),
        QStringLiteral("         ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA)"),
        QStringLiteral("         ,ri.tipo"),
        QStringLiteral("         ,ri.documento"),
        QStringLiteral("         ,l.numero_caixa"),
        QStringLiteral("         ,l.peso"),
        QStringLiteral("         ,l.expedido"),
        QStringLiteral("         ,L.DATA_MOVIMENTACAO_SAIDA"),
        QStringLiteral("         ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("         ,l.Id_Requisicao_Produto_Item"),
        QStringLiteral("   ) t"),
        QStringLiteral("   group by t.codigo_produto"),
        QStringLiteral("      ,t.descricao"),
        QStringLiteral("      ,t.sif"),
        QStringLiteral("      ,t.id_recepcao_produto"),
        QStringLiteral("      ,t.id_recepcao_item_rastreado"),
        QStringLiteral("      ,t.tipo_certificado"),
        QStringLiteral("      ,t.certificado_sanitario"),
        QStringLiteral("      ,t.data_producao"),
        QStringLiteral("      ,t.id_recepcao_item_rastreado"),
        QStringLiteral(")z"),
        QStringLiteral(""),
        QStringLiteral(""),
        QStringLiteral(" order by z.codigo_produto"),
        QStringLiteral("      ,z.descricao"),
        QStringLiteral("      ,z.sif"),
        QStringLiteral("      ,z.id_recepcao_produto"),
        QStringLiteral("      ,z.tipo_certificado"),
        QStringLiteral("      ,z.certificado_sanitario"),
        QStringLiteral("      ,z.data_producao"),
    };
    // The (+) outer join on fornecedor keeps receptions that have no supplier row; their SIF then
    // comes from the tracked item alone. recebido and peso are the same sum, so the Recebido
    // column always equals the weight that aproduzir starts from.
    return linhas;
}

// These names must match the statement's markers. executa passes the whole list to switch every
// block off before it switches on the ones its filter fills.
const QStringList& blocosRelatorioSaldoProduzir() {
    static const QStringList nomes = {QStringLiteral("TIPO_DOC"), QStringLiteral("NUMERO_DOC"),
                                      QStringLiteral("ORDEM_RECEBIMENTO")};
    return nomes;
}

// The company selector: companies the database user may see, by name.
const QStringList& textoEmpresa() {
    // razao_social is rebuilt as "(", the code zero-padded to two digits, ") " and then the name;
    // empresaOferecida returns this text. Rows are limited to companies for which
    // KORVA.PERMISSAO_EMPRESA gives 1, and they are sorted by the table's bare name.
    static const QStringList linhas = {
        QStringLiteral("select /*PRG# 351*/ codigo_empresa,"),
        QStringLiteral("       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social"),
        QStringLiteral("from korva_fis.empresa"),
        QStringLiteral("where KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1"),
        QStringLiteral("order by empresa.razao_social"),
    };
    return linhas;
}

} // namespace korva
