// Why the shape gives the rows of the statement as written, on the host's
// keys: a product is one row per sequence and per code (both unique), a
// receiving order, a tracked item and a supplier are one row per id. So
//  - the boxes told apart by product sequence, order id, tracked item id,
//    production date and the box's own columns are the boxes the statement
//    tells apart by code, description, SIF, order, certificate, tracked item,
//    document and the same date and box columns: each key of one side is a
//    function of the keys of the other;
//  - the lines summed by sequence, order, tracked item and date are the lines
//    summed by code, description, SIF, order, tracked item, certificate and
//    date, for the same reason;
//  - the produced weight depends on the tracked item alone;
//  - "nvl(ignorar_recepcao,0) = 0" holds exactly when the flag is null or 0,
//    which the server's planner can estimate from the column's statistics
//    (it took the NVL for a rare case and joined every box of every tracked
//    item before filtering by period).
// What it saves: the statement carries every name through both sorts of
// some 300,000 boxes a year; the shape sorts numbers and dates and reads the
// names for the few lines printed.
#include "forma_saldo_produzir.h"

#include "statements.h"
#include "library/blocos_sql.h"
#include "platform/db/dialect/statement_shapes.h"

#include <mutex>

namespace korva {

const QStringList& formaRelatorioSaldoProduzir() {
    static const QStringList linhas = {
        QStringLiteral("select z.*"),
        QStringLiteral("      ,nvl(z.peso,0) - nvl(z.produzido,0)- nvl(expedido,0) aproduzir"),
        QStringLiteral("  from ("),
        QStringLiteral("select pr.codigo_produto"),
        QStringLiteral("      ,pr.descricao"),
        QStringLiteral("      ,nvl(ri.sif,f.sif) sif"),
        QStringLiteral("      ,r.id_recepcao_produto"),
        QStringLiteral("      ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("      ,nvl(ri.tipo , r.tipo_certificado ) tipo_certificado"),
        QStringLiteral("      ,nvl(ri.documento, r.certificado_sanitario ) certificado_sanitario"),
        QStringLiteral("      ,s.data_producao"),
        QStringLiteral("      ,s.recebido"),
        QStringLiteral("      ,s.expedido"),
        QStringLiteral("      ,s.peso"),
        QStringLiteral("      ,s.produzido"),
        QStringLiteral("  from ("),
        QStringLiteral("select t.sequencial_produto"),
        QStringLiteral("      ,t.id_recepcao_produto"),
        QStringLiteral("      ,t.id_recepcao_item_rastreado"),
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
        QStringLiteral("select l.sequencial_produto"),
        QStringLiteral("      ,r.id_recepcao_produto"),
        QStringLiteral("      ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("      ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA) data_producao"),
        QStringLiteral("      ,l.peso"),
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
        QStringLiteral("   and ri.id_recepcao_item_rastreado   = l.id_rastreio_origem"),
        QStringLiteral("   and l.id_item_recepcao_produto      = irp.id_item_recepcao_produto"),
        QStringLiteral("   and irp.id_recepcao_produto         = r.id_recepcao_produto"),
        QStringLiteral("   and r.codigo_empresa                = :CODIGO_EMPRESA"),
        QStringLiteral("   and r.Utiliza_Rastreabilidade_Abate = 1"),
        QStringLiteral("   and (ri.ignorar_recepcao is null or ri.ignorar_recepcao = 0)"),
        QStringLiteral(" group by l.sequencial_produto"),
        QStringLiteral("         ,r.id_recepcao_produto"),
        QStringLiteral("         ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("         ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA)"),
        QStringLiteral("         ,l.numero_caixa"),
        QStringLiteral("         ,l.peso"),
        QStringLiteral("         ,l.expedido"),
        QStringLiteral("         ,L.DATA_MOVIMENTACAO_SAIDA"),
        QStringLiteral("         ,l.Id_Requisicao_Produto_Item"),
        QStringLiteral("   ) t"),
        QStringLiteral("   group by t.sequencial_produto"),
        QStringLiteral("      ,t.id_recepcao_produto"),
        QStringLiteral("      ,t.id_recepcao_item_rastreado"),
        QStringLiteral("      ,t.data_producao"),
        QStringLiteral("   ) s"),
        QStringLiteral("      ,korva_ven.produto pr"),
        QStringLiteral("      ,korva_ven.recepcao_produto r"),
        QStringLiteral("      ,korva_pcp.recepcao_item_rastreado ri"),
        QStringLiteral("      ,korva_mat.fornecedor f"),
        QStringLiteral(" where pr.sequencial_produto = s.sequencial_produto"),
        QStringLiteral("   and r.id_recepcao_produto = s.id_recepcao_produto"),
        QStringLiteral("   and ri.id_recepcao_item_rastreado = s.id_recepcao_item_rastreado"),
        QStringLiteral("   and f.id_entidade(+) = r.id_entidade"),
        QStringLiteral(")z"),
        QStringLiteral(" order by z.codigo_produto"),
        QStringLiteral("      ,z.descricao"),
        QStringLiteral("      ,z.sif"),
        QStringLiteral("      ,z.id_recepcao_produto"),
        QStringLiteral("      ,z.tipo_certificado"),
        QStringLiteral("      ,z.certificado_sanitario"),
        QStringLiteral("      ,z.data_producao"),
        QStringLiteral("      ,z.id_recepcao_item_rastreado"),
    };
    return linhas;
}

void registraFormaRelatorioSaldoProduzir() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString crlf = QStringLiteral("\r\n");
        const QString escrito = textoRelatorioSaldoProduzir().join(crlf) + crlf;
        const QString forma = formaRelatorioSaldoProduzir().join(crlf) + crlf;
        const QString tipo = QStringLiteral("TIPO_DOC");
        const QString numero = QStringLiteral("NUMERO_DOC");
        // Every combination of the two blocks, as the report switches them.
        for (const bool comTipo : {false, true}) {
            for (const bool comNumero : {false, true}) {
                const auto alterna = [&](const QString& texto) {
                    return alternaBlocosTexto(alternaBlocosTexto(texto, {tipo}, comTipo), {numero}, comNumero)
                        .toStdString();
                };
                for (const auto alvo : {dialect::Target::SQLite, dialect::Target::PostgreSQL})
                    dialect::StatementShapes::instance().add(alvo, alterna(escrito), alterna(forma));
            }
        }
    });
}

} // namespace korva
