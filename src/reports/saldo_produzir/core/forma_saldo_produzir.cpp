// Why the shape gives the rows of the statement as written, on the host's
// keys (chavesFormaRelatorioSaldoProduzir, which a connection finds declared
// in its database's catalogue before it runs the shape): a product is one row
// per sequence and per code (both unique, the code never NULL), a receiving
// order, a tracked item and a supplier are one row per id. So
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
// names once per printed line. The groupings start with a key that tells
// most rows apart, so the sorts settle most comparisons on the first whole
// number: SQLite sorts for each grouping, and the box number (nearly unique)
// leads the boxes; PostgreSQL sums the lines straight from the boxes' sort
// when the line's keys lead it, so there the tracked item leads both.
#include "forma_saldo_produzir.h"

#include "statements.h"
#include "library/blocos_sql.h"
#include "platform/exception.h"
#include "platform/db/dialect/statement_shapes.h"
#include "platform/db/dialect/unique_key.h"

#include <mutex>

namespace korva {

namespace {

// Lines of the statement as written, from the one that starts with `de` up to
// (without) the one that starts with `ate`, or to the end when `ate` is empty.
QStringList trechoDoEscrito(const QString& de, const QString& ate) {
    const QStringList& escrito = textoRelatorioSaldoProduzir();
    qsizetype inicio = 0;
    while (inicio < escrito.size() && !escrito[inicio].startsWith(de)) ++inicio;
    qsizetype fim = inicio;
    while (fim < escrito.size() && (ate.isEmpty() || !escrito[fim].startsWith(ate))) ++fim;
    if (inicio >= escrito.size() || (fim >= escrito.size() && !ate.isEmpty()))
        throw Exception(QStringLiteral("The balance statement's text no longer has the parts its shape is made of"));
    return escrito.mid(inicio, fim - inicio);
}

// The produced weight of the tracked item, as the statement works it out.
QStringList produzidoDoEscrito() {
    return trechoDoEscrito(QStringLiteral("      ,nvl((select sum(ll.peso)"), QStringLiteral("  from ("));
}

// The statement's own FROM and WHERE, which pick the boxes: the shape reads
// exactly those. Its last condition, the ignored flag, is written as its two
// cases.
QStringList caixasDoEscrito() {
    return trechoDoEscrito(QStringLiteral("  from korva_pcp.lote_entrada l"),
                           QStringLiteral("   and nvl(ri.ignorar_recepcao,0) = 0"))
           << QStringLiteral("   and (ri.ignorar_recepcao is null or ri.ignorar_recepcao = 0)");
}

// The unique keys of the host's database the shape's equivalence rests on.
const dialect::UniqueKeys& chavesFormaRelatorioSaldoProduzir() {
    // Products are read by sequence in the shape and told apart by code and
    // description in the statement, which groups NULL codes together; the
    // other keys are only joined on, where a NULL matches nothing.
    static const dialect::UniqueKeys chaves = {
        {"korva_ven", "produto", {"sequencial_produto"}, false},
        {"korva_ven", "produto", {"codigo_produto"}, true},
        {"korva_ven", "recepcao_produto", {"id_recepcao_produto"}, false},
        {"korva_pcp", "recepcao_item_rastreado", {"id_recepcao_item_rastreado"}, false},
        {"korva_mat", "fornecedor", {"id_entidade"}, false},
    };
    return chaves;
}

} // namespace

const QStringList& formaRelatorioSaldoProduzir(dialect::Target alvo) {
    static const QStringList inicio = {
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
    };
    static const QStringList meio = {
        QStringLiteral("  from ("),
        QStringLiteral("select l.sequencial_produto"),
        QStringLiteral("      ,r.id_recepcao_produto"),
        QStringLiteral("      ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("      ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA) data_producao"),
        QStringLiteral("      ,l.peso"),
        QStringLiteral("      ,case when (l.expedido = 1) and l.Id_Requisicao_Produto_Item IS NULL AND  "
                       "(L.DATA_MOVIMENTACAO_SAIDA <= :DATA_BASE) then l.peso else 0 end expedido"),
    };
    static const QStringList caixaPrimeiro = {
        QStringLiteral(" group by l.numero_caixa"),
        QStringLiteral("         ,ri.id_recepcao_item_rastreado"),
        QStringLiteral("         ,l.sequencial_produto"),
        QStringLiteral("         ,r.id_recepcao_produto"),
        QStringLiteral("         ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA)"),
    };
    static const QStringList linhaPrimeiro = {
        QStringLiteral(" group by ri.id_recepcao_item_rastreado"),
        QStringLiteral("         ,l.sequencial_produto"),
        QStringLiteral("         ,r.id_recepcao_produto"),
        QStringLiteral("         ,NVL(RI.DATA_ABATE,L.DATA_IMPRESSA)"),
        QStringLiteral("         ,l.numero_caixa"),
    };
    static const QStringList fim = {
        QStringLiteral("         ,l.peso"),
        QStringLiteral("         ,l.expedido"),
        QStringLiteral("         ,L.DATA_MOVIMENTACAO_SAIDA"),
        QStringLiteral("         ,l.Id_Requisicao_Produto_Item"),
        QStringLiteral("   ) t"),
        QStringLiteral("   group by t.id_recepcao_item_rastreado"),
        QStringLiteral("      ,t.sequencial_produto"),
        QStringLiteral("      ,t.id_recepcao_produto"),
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
    };
    // The statement's order, then by tracked item.
    static const QStringList desempate = {
        QStringLiteral("      ,z.id_recepcao_item_rastreado"),
    };
    const auto forma = [&](const QStringList& caixas) {
        return inicio + produzidoDoEscrito() + meio + caixasDoEscrito() + caixas + fim +
               trechoDoEscrito(QStringLiteral(" order by z.codigo_produto"), QString()) + desempate;
    };
    static const QStringList embutido = forma(caixaPrimeiro);
    static const QStringList servidor = forma(linhaPrimeiro);
    return alvo == dialect::Target::PostgreSQL ? servidor : embutido;
}

void registraFormaRelatorioSaldoProduzir() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString crlf = QStringLiteral("\r\n");
        const QString escrito = textoRelatorioSaldoProduzir().join(crlf) + crlf;

        // Every combination of the blocks, as the report switches them.
        const QStringList& blocos = blocosRelatorioSaldoProduzir();
        for (unsigned ligados = 0; ligados < (1U << blocos.size()); ++ligados) {
            const auto alterna = [&](QString texto) {
                for (qsizetype i = 0; i < blocos.size(); ++i)
                    texto = alternaBlocosTexto(texto, {blocos[i]}, ((ligados >> i) & 1U) != 0);
                return texto.toStdString();
            };
            for (const auto alvo : {dialect::Target::SQLite, dialect::Target::PostgreSQL}) {
                const QString forma = formaRelatorioSaldoProduzir(alvo).join(crlf) + crlf;
                dialect::StatementShapes::instance().add(alvo, alterna(escrito), alterna(forma),
                                                         chavesFormaRelatorioSaldoProduzir());
            }
        }
    });
}

} // namespace korva
