/*
 * Counts the rows of a demo database by kind. It runs one count(*) query per label and collects
 * the label and count pairs in the order listed, for printing after creation.
 */
#include "demo_summary.h"

#include "schema/sqlite/sqlite_handles.h"

namespace korva::schema::demo {

using namespace korva::schema::sqlite;

namespace {

// Prepares the query, steps it once and reads the first column of its row; a query that yields no
// row counts as 0.
long long count(sqlite3* db, const QString& sql) {
    StatementPtr stmt = prepare(db, sql);
    return step(db, stmt.get()) ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

} // namespace

DemoSummary summarise(sqlite3* db) {
    // The box labels split lote_entrada by its link columns. A box with a receiving item counts as
    // received, one with a return item as of a return, and one with neither as produced in the
    // plant. Shipped and requisitioned boxes both need expedido = 1 and differ only in whether a
    // requisition item is set.
    const std::vector<std::pair<QString, QString>> queries{
        {QStringLiteral("companies"), QStringLiteral("SELECT count(*) FROM korva_fis.empresa")},
        {QStringLiteral("companies with a logo"),
         QStringLiteral("SELECT count(*) FROM korva_fis.empresa WHERE logotipo IS NOT NULL")},
        {QStringLiteral("companies granted to the user"), QStringLiteral("SELECT count(*) FROM korva.usuario_empresa")},
        {QStringLiteral("products"), QStringLiteral("SELECT count(*) FROM korva_ven.produto")},
        {QStringLiteral("entities"), QStringLiteral("SELECT count(*) FROM korva_ven.entidade")},
        {QStringLiteral("suppliers"), QStringLiteral("SELECT count(*) FROM korva_mat.fornecedor")},
        {QStringLiteral("livestock producers"), QStringLiteral("SELECT count(*) FROM korva_pec.pecuarista")},
        {QStringLiteral("receiving orders"), QStringLiteral("SELECT count(*) FROM korva_ven.recepcao_produto")},
        {QStringLiteral("receiving orders with slaughter traceability"),
         QStringLiteral("SELECT count(*) FROM korva_ven.recepcao_produto WHERE utiliza_rastreabilidade_abate = 1")},
        {QStringLiteral("receiving items"), QStringLiteral("SELECT count(*) FROM korva_ven.item_recepcao_produto")},
        {QStringLiteral("tracked items"), QStringLiteral("SELECT count(*) FROM korva_pcp.recepcao_item_rastreado")},
        {QStringLiteral("tracked items ignored"),
         QStringLiteral("SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE ignorar_recepcao = 1")},
        {QStringLiteral("boxes"), QStringLiteral("SELECT count(*) FROM korva_pcp.lote_entrada")},
        {QStringLiteral("boxes received"),
         QStringLiteral("SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_item_recepcao_produto IS NOT NULL")},
        {QStringLiteral("boxes produced in the plant"),
         QStringLiteral("SELECT count(*) FROM korva_pcp.lote_entrada"
                        " WHERE id_item_recepcao_produto IS NULL AND id_item_lote_devolucao IS NULL")},
        {QStringLiteral("boxes of returns"),
         QStringLiteral("SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_item_lote_devolucao IS NOT NULL")},
        {QStringLiteral("boxes shipped directly"),
         QStringLiteral("SELECT count(*) FROM korva_pcp.lote_entrada"
                        " WHERE expedido = 1 AND id_requisicao_produto_item IS NULL")},
        {QStringLiteral("boxes sent to production by requisition"),
         QStringLiteral("SELECT count(*) FROM korva_pcp.lote_entrada"
                        " WHERE expedido = 1 AND id_requisicao_produto_item IS NOT NULL")},
    };
    DemoSummary summary;
    // Each query is prepared separately, and the pairs come out in the order of the list above.
    for (const auto& [label, sql] : queries) summary.counts.emplace_back(label, count(db, sql));
    return summary;
}

} // namespace korva::schema::demo
