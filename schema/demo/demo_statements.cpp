/*
 * Wraps the demo's SQLite inserts. The constructor prepares the four per-row statements once, and
 * each insert method binds one row's fields, runs the statement and resets it for the next row.
 * Dates arrive as day offsets and are bound from texts built once in DateTexts. Absent optional
 * fields become NULL, and box ids come from a counter kept in the object. insertCatalogue prepares
 * its own statements and writes the companies, suppliers and producers that the later rows refer
 * to.
 */
#include "demo_statements.h"

#include "demo_catalog.h"

namespace korva::schema::demo {

using namespace korva::schema::sqlite;

namespace {

// An empty optional binds SQL NULL rather than zero, so absent ids and flags stay NULL in the row.
void bindOptionalInt(sqlite3_stmt* stmt, int index, std::optional<long long> value) {
    if (value)
        bindInt64(stmt, index, *value);
    else
        bindNull(stmt, index);
}

// The bytes stay with the caller until the statement has run.
void bindOptionalText(sqlite3_stmt* stmt, int index, const QByteArray* utf8) {
    // Taking a pointer keeps the bound bytes in the caller's object, which outlives the run() that
    // follows the binds.
    if (utf8)
        bindStaticText(stmt, index, *utf8);
    else
        bindNull(stmt, index);
}

} // namespace

// Builds one text per day from kBefore days before the anchor to kAfter days after, 361 entries,
// so index 0 is offset -120 and index 120 is the anchor itself.
DateTexts::DateTexts() {
    for (int offset = -kBefore; offset <= kAfter; ++offset)
        texts_.push_back(kAnchorDate.addDays(offset).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8());
}

// The parameter numbers ?1, ?2 and so on in each insert match the bind indices used by the insert
// methods below.
DemoStatements::DemoStatements(sqlite3* db)
    : db_(db),
      order_(prepare(
          db, QStringLiteral(
                  "INSERT INTO korva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade,"
                  " id_pecuarista, data_recepcao, numero_nota_entrada, tipo_certificado, certificado_sanitario,"
                  " tipo_rastreabilidade, utiliza_rastreabilidade_abate) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"))),
      item_(prepare(
          db,
          QStringLiteral("INSERT INTO korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,"
                         " sequencial_produto) VALUES (?1,?2,?3)"))),
      tracked_(prepare(
          db, QStringLiteral(
                  "INSERT INTO korva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto,"
                  " sif, tipo, documento, data_abate, ignorar_recepcao) VALUES (?1,?2,?3,?4,?5,?6,?7)"))),
      box_(prepare(
          db,
          QStringLiteral("INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso,"
                         " id_rastreio_origem, id_item_recepcao_produto, id_item_lote_devolucao, expedido,"
                         " id_requisicao_produto_item, data_movimentacao_saida, data_etiqueta, data_impressa)"
                         " VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12)"))) {}

// Resetting lets the next row reuse the statement, and clearing the bindings means a parameter the
// next row skips, such as a company's logo, is NULL instead of the previous row's value.
void DemoStatements::run(sqlite3_stmt* stmt) {
    step(db_, stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// A given offset is bound from the cached texts, so offset -3 gives the anchor date minus three
// days. An offset outside -kBefore..kAfter throws std::out_of_range from the vector's at().
void DemoStatements::bindDate(sqlite3_stmt* stmt, int index, std::optional<int> offset) {
    bindOptionalText(stmt, index, offset ? &dates_.at(*offset) : nullptr);
}

// Each company is inserted and then granted at once to `user`. The logo is encoded once and shared
// by every company with withLogo set.
void DemoStatements::insertCatalogue(const QString& user) {
    StatementPtr company = prepare(
        db_,
        QStringLiteral("INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?1, ?2, ?3)"));
    StatementPtr grant =
        prepare(db_, QStringLiteral("INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) VALUES (?1, ?2)"));
    const QByteArray logo = logoBitmap();
    for (const Company& c : companies()) {
        bindInt64(company.get(), 1, c.code);
        bindText(company.get(), 2, c.name);
        if (c.withLogo) bindBlob(company.get(), 3, logo);
        run(company.get());
        bindText(grant.get(), 1, user);
        bindInt64(grant.get(), 2, c.code);
        run(grant.get());
    }
    StatementPtr product = prepare(
        db_, QStringLiteral(
                 "INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (?1, ?2, ?3)"));
    for (const Product& p : products()) {
        bindInt64(product.get(), 1, p.sequencial);
        bindInt64(product.get(), 2, p.code);
        bindText(product.get(), 3, p.description);
        run(product.get());
    }
    StatementPtr entity = prepare(
        db_, QStringLiteral("INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome) VALUES (?1, ?2, ?3)"));
    StatementPtr supplier = prepare(
        db_,
        QStringLiteral("INSERT INTO korva_mat.fornecedor (id_entidade, sif, orgao_sanitario) VALUES (?1, ?2, ?3)"));
    for (const Supplier& s : suppliers()) {
        bindInt64(entity.get(), 1, s.idEntidade);
        bindInt64(entity.get(), 2, s.codigoEntidade);
        bindText(entity.get(), 3, s.name);
        run(entity.get());
        // A supplier without a supplier row exists only as an entity, and the entity statement is
        // reused for producers below.
        if (!s.hasSupplierRow) continue;
        bindInt64(supplier.get(), 1, s.idEntidade);
        bindOptionalInt(supplier.get(), 2, s.sif);
        // Without an orgao the third parameter stays unbound, so it is NULL.
        if (s.orgao) bindText(supplier.get(), 3, *s.orgao);
        run(supplier.get());
    }
    StatementPtr producer =
        prepare(db_, QStringLiteral("INSERT INTO korva_pec.pecuarista (id_pecuarista, id_entidade) VALUES (?1, ?2)"));
    for (const Producer& p : producers()) {
        bindInt64(entity.get(), 1, p.idEntidade);
        bindInt64(entity.get(), 2, p.codigoEntidade);
        bindText(entity.get(), 3, p.name);
        run(entity.get());
        bindInt64(producer.get(), 1, p.idPecuarista);
        bindInt64(producer.get(), 2, p.idEntidade);
        run(producer.get());
    }
}

void DemoStatements::insertOrder(const OrderRow& row) {
    sqlite3_stmt* s = order_.get();
    bindInt64(s, 1, row.id);
    bindInt64(s, 2, row.company);
    bindInt64(s, 3, row.supplier);
    bindOptionalInt(s, 4, row.producer);
    bindDate(s, 5, row.received);
    bindInt64(s, 6, row.entryNote);
    // An empty certificateType is stored as NULL.
    bindOptionalText(s, 7, row.certificateType.isEmpty() ? nullptr : &row.certificateType);
    bindOptionalText(s, 8, &row.certificate);
    // tipo_rastreabilidade is 1 only when the traceability flag is 1. For example, flag 0 gives
    // tipo NULL and flag 0, and an absent flag gives NULL in both columns.
    bindOptionalInt(s, 9, row.traceability == 1 ? std::optional<long long>(1) : std::nullopt);
    bindOptionalInt(s, 10, row.traceability);
    run(s);
}

void DemoStatements::insertItem(long long id, long long order, int product) {
    bindInt64(item_.get(), 1, id);
    bindInt64(item_.get(), 2, order);
    bindInt64(item_.get(), 3, product);
    run(item_.get());
}

void DemoStatements::insertTracked(const TrackedRow& row) {
    sqlite3_stmt* s = tracked_.get();
    bindInt64(s, 1, row.id);
    bindInt64(s, 2, row.order);
    bindOptionalInt(s, 3, row.sif);
    bindOptionalText(s, 4, row.type ? &*row.type : nullptr);
    bindOptionalText(s, 5, row.document ? &*row.document : nullptr);
    bindDate(s, 6, row.slaughter);
    bindOptionalInt(s, 7, row.ignore);
    run(s);
}

void DemoStatements::insertBox(const Box& box) {
    sqlite3_stmt* s = box_.get();
    // Ids run 1, 2, 3 in insertion order, counted by this object rather than read from the
    // database.
    bindInt64(s, 1, ++lastBox_);
    bindInt64(s, 2, box.sequencial);
    bindInt64(s, 3, box.numeroCaixa);
    bindDouble(s, 4, box.peso);
    bindInt64(s, 5, box.rastreio);
    bindOptionalInt(s, 6, box.itemRecepcao);
    bindOptionalInt(s, 7, box.itemDevolucao);
    // expedido is never NULL: false is stored as 0.
    bindInt64(s, 8, box.expedido ? 1 : 0);
    bindOptionalInt(s, 9, box.requisicao);
    bindDate(s, 10, box.saida);
    bindDate(s, 11, box.etiqueta);
    bindDate(s, 12, box.impressa);
    run(s);
}

} // namespace korva::schema::demo
