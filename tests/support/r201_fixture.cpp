/*
 * Fills a host database with the rows the R201 report reads: exec() sends each statement through
 * libpq when the row has a server, otherwise to an in-memory SQLite connection with the embedded
 * database's schemas attached. The builder also remembers product keys by code, the order of each
 * tracked item and one receiving item per order and product, plus counters for box ids and
 * numbers. So products must be added before boxes that name them, and tracked items before
 * received or shipped boxes.
 */
#include "r201_fixture.h"

#include "host_database_fixture.h"

#include "schema/postgres/server_connection.h"
#include "schema/sqlite/host_database.h"

#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>

namespace korva::test {

namespace {

// A text of exactly ten characters is taken as a day and gets midnight appended; other texts pass
// as they are and an empty one becomes NULL.
QVariant dateOrNull(const QString& text) {
    if (text.isEmpty()) return {};
    return text.size() == 10 ? text + QStringLiteral(" 00:00:00") : text;
}

// An empty text is stored as NULL, not as an empty string.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

template <typename T> QVariant optionalValue(const std::optional<T>& v) { return v ? QVariant(*v) : QVariant(); }

// Finalizes the statement on every way out.
struct StatementGuard {
    sqlite3_stmt* stmt = nullptr;
    // sqlite3_finalize accepts a null statement, so a failed prepare leaves nothing to clean up.
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

} // namespace

// An unavailable database leaves both handles empty, so exec() does nothing. The embedded case
// borrows the directory constructor and takes its handle; a server row connects to the server's
// own connection string, so set-up writes never go through the standby or the pooler.
R201Builder::R201Builder(const ConnectedDatabase& db) : db_(nullptr, sqlite3_close_v2) {
    if (!db.available()) return;
    if (db.engine() == DatabaseEngine::Embedded) {
        R201Builder embedded(db.dir().path());
        db_ = std::move(embedded.db_);
        return;
    }
    server_ = schema::postgres::connectServer(db.server().connectionString());
}

R201Builder::R201Builder(const QString& databaseDir) : db_(nullptr, sqlite3_close_v2) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is owned before the check, so the deleter closes it even when opening failed.
    db_.reset(raw);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot open SQLite");
    // Waits up to 5 s for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(raw, 5000);
    schema::attachSchemas(raw, databaseDir);
}

R201Builder::~R201Builder() = default;

void R201Builder::execOnServer(const QString& sql, const std::vector<QVariant>& params) {
    // "?" marks become $1..$N; numbers and blobs are typed so that a mark in
    // a select list has a type.
    QString text;
    // For example "values (?, ?)" becomes "values ($1, $2)".
    int mark = 0;
    for (QChar c : sql) {
        if (c == u'?')
            text += QStringLiteral("$%1").arg(++mark);
        else
            text += c;
    }
    // values is sized before any pointer is taken, so no later growth moves the bytes PQexecParams
    // reads; a null parameter keeps a null pointer, which sends SQL NULL, and type 0, which leaves
    // its type to the server, as for text values.
    std::vector<QByteArray> values(params.size());
    std::vector<const char*> pointers(params.size(), nullptr);
    std::vector<Oid> types(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.isNull()) continue;
        if (v.typeId() == QMetaType::Int) {
            values[i] = QByteArray::number(v.toInt());
            types[i] = 20;
        } else if (v.typeId() == QMetaType::Double) {
            // Seventeen significant digits give back the same double on the server.
            values[i] = QByteArray::number(v.toDouble(), 'g', 17);
            types[i] = 701;
        } else if (v.typeId() == QMetaType::QByteArray) {
            // Byte arrays go in the hex text form, so bytes 01 AB become \x01ab.
            values[i] = "\\x" + v.toByteArray().toHex();
            types[i] = 17;
        } else
            values[i] = v.toString().toUtf8();
        pointers[i] = values[i].constData();
    }
    const postgres::ResultPtr result(PQexecParams(server_.get(), text.toUtf8().constData(),
                                                  static_cast<int>(params.size()), types.data(), pointers.data(),
                                                  nullptr, nullptr, 0));
    // Only PGRES_COMMAND_OK passes, so a statement that returns rows throws as well.
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string("fixture: ") + PQerrorMessage(server_.get()) + " in " +
                                 text.toStdString());
}

void R201Builder::exec(const QString& sql, const std::vector<QVariant>& params) {
    if (server_) return execOnServer(sql, params);
    if (!db_) return; // a server row without a server: skipped
    StatementGuard g;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_.get(), text.constData(), -1, &g.stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("fixture: ") + sqlite3_errmsg(db_.get()) + " in " + text.toStdString());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        const QVariant& v = params[i];
        if (v.isNull())
            sqlite3_bind_null(g.stmt, at);
        else if (v.typeId() == QMetaType::Int)
            sqlite3_bind_int64(g.stmt, at, v.toInt());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(g.stmt, at, v.toDouble());
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since b and s end with their branch.
            sqlite3_bind_blob(g.stmt, at, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray s = v.toString().toUtf8();
            sqlite3_bind_text(g.stmt, at, s.constData(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    // Success means SQLITE_DONE, so a statement that yields a row throws too.
    if (sqlite3_step(g.stmt) != SQLITE_DONE)
        throw std::runtime_error(std::string("fixture: ") + sqlite3_errmsg(db_.get()) + " in " + text.toStdString());
}

void R201Builder::company(int code, const QString& name, const QByteArray& logo) {
    // A null logo stores NULL; an empty but non-null array stores an empty blob.
    exec(QStringLiteral("insert into korva_fis.empresa (codigo_empresa, razao_social, logotipo) values (?, ?, ?)"),
         {code, name, logo.isNull() ? QVariant() : QVariant(logo)});
}

void R201Builder::setLogo(int code, const QByteArray& logo) {
    exec(QStringLiteral("update korva_fis.empresa set logotipo = ? where codigo_empresa = ?"),
         {logo.isNull() ? QVariant() : QVariant(logo), code});
}

void R201Builder::product(int code, const QString& description, std::optional<int> sameKeyAs) {
    // New codes take keys from a running counter; sameKeyAs reuses the key of a code added
    // earlier, giving two codes one product, and throws std::out_of_range when that code was never
    // added.
    const int key = sameKeyAs ? productKey_.at(*sameKeyAs) : ++lastProductKey_;
    exec(QStringLiteral(
             "insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao) values (?, ?, ?)"),
         {key, code, description});
    productKey_[code] = key;
}

void R201Builder::clearCode(int code) {
    // productKey_ still maps the code, so boxes can still be added under it.
    exec(QStringLiteral("update korva_ven.produto set codigo_produto = null where codigo_produto = ?"), {code});
}

void R201Builder::repeatRow(const QString& table, const QString& column, int value) {
    // Every row whose column equals value gains one copy.
    exec(QStringLiteral("insert into %1 select * from %1 where %2 = ?").arg(table, column), {value});
}

void R201Builder::supplier(int entity, std::optional<int> sif, bool withSupplierRow) {
    exec(QStringLiteral("insert into korva_ven.entidade (id_entidade, codigo_entidade, nome) values (?, ?, ?)"),
         {entity, entity, QStringLiteral("Fornecedor %1").arg(entity)});
    if (withSupplierRow)
        exec(QStringLiteral("insert into korva_mat.fornecedor (id_entidade, sif) values (?, ?)"),
             {entity, optionalValue(sif)});
}

void R201Builder::order(const Order& o) {
    exec(QStringLiteral("insert into korva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade,"
                        " data_recepcao, tipo_certificado, certificado_sanitario, utiliza_rastreabilidade_abate)"
                        " values (?, ?, ?, ?, ?, ?, ?)"),
         {o.id, o.company, o.supplier == 0 ? QVariant() : QVariant(o.supplier), dateOrNull(o.received),
          textOrNull(o.certificateType), textOrNull(o.certificate), optionalValue(o.traceability)});
}

void R201Builder::tracked(const Tracked& t) {
    exec(
        QStringLiteral("insert into korva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto,"
                       " sif, tipo, documento, data_abate, ignorar_recepcao) values (?, ?, ?, ?, ?, ?, ?)"),
        {t.id, t.order, optionalValue(t.sif), textOrNull(t.type), textOrNull(t.document), dateOrNull(t.slaughter),
         optionalValue(t.ignored)});
    // receivingItem() looks up the order of a tracked item here, so tracked() must come before the
    // boxes that name it.
    orderOfTracked_[t.id] = t.order;
}

int R201Builder::receivingItem(int tracked, int product) {
    const int order = orderOfTracked_.at(tracked);
    const auto key = std::make_pair(order, product);
    // One receiving item per order and product: a second box of the same pair reuses its id.
    if (auto it = items_.find(key); it != items_.end()) return it->second;
    // Ids count from 1 in insertion order: a first pair gets 1, a new product in the same order
    // gets 2.
    const int id = static_cast<int>(items_.size()) + 1;
    exec(QStringLiteral("insert into korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,"
                        " sequencial_produto) values (?, ?, ?)"),
         {id, order, productKey_.at(product)});
    items_[key] = id;
    return id;
}

int R201Builder::insertBox(const Box& b, std::optional<int> receivingItemId, std::optional<int> returnItem,
                           bool shipped, const QString& exit, std::optional<int> requisition) {
    const int id = nextBox_++;
    // A number of 0 takes the next automatic box number; a tracked item of 0 is stored as NULL.
    const int number = b.number != 0 ? b.number : nextNumber_++;
    exec(QStringLiteral("insert into korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso,"
                        " id_rastreio_origem, id_item_recepcao_produto, id_item_lote_devolucao, expedido,"
                        " id_requisicao_produto_item, data_movimentacao_saida, data_etiqueta, data_impressa)"
                        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, productKey_.at(b.product), number, b.weight, b.tracked == 0 ? QVariant() : QVariant(b.tracked),
          optionalValue(receivingItemId), optionalValue(returnItem), shipped ? 1 : 0, optionalValue(requisition),
          dateOrNull(exit), dateOrNull(b.labelled), dateOrNull(b.printed)});
    return id;
}

int R201Builder::receivedBox(const Box& b) {
    return insertBox(b, receivingItem(b.tracked, b.product), std::nullopt, false, {}, std::nullopt);
}

// Received and shipped boxes are tied to their order's receiving item; shipped ones also carry the
// exit date.
int R201Builder::shippedBox(const Box& b, const QString& exit) {
    return insertBox(b, receivingItem(b.tracked, b.product), std::nullopt, true, exit, std::nullopt);
}

// A produced box has no receiving item; a return box carries return item 1.
int R201Builder::producedBox(const Box& b) { return insertBox(b, std::nullopt, std::nullopt, false, {}, std::nullopt); }

int R201Builder::returnBox(const Box& b) { return insertBox(b, std::nullopt, 1, false, {}, std::nullopt); }

int R201Builder::requisitionBox(const Box& b, bool received, const QString& exit) {
    const std::optional<int> item = received ? std::optional<int>(receivingItem(b.tracked, b.product)) : std::nullopt;
    // The arguments are evaluated before insertBox takes its id, so the requisition is 900 plus
    // the box's own id: with nextBox_ at 3 the box is 3 and its requisition 903.
    return insertBox(b, item, std::nullopt, true, exit, 900 + nextBox_);
}

// Copies every column but the id, box number included, under the next id; a missing id copies
// nothing yet still uses up one id.
int R201Builder::duplicateBox(int id) {
    const int copy = nextBox_++;
    exec(QStringLiteral("insert into korva_pcp.lote_entrada select ?, sequencial_produto, numero_caixa, peso,"
                        " id_rastreio_origem, id_item_recepcao_produto, id_item_lote_devolucao, expedido,"
                        " id_requisicao_produto_item, data_movimentacao_saida, data_etiqueta, data_impressa"
                        " from korva_pcp.lote_entrada where id_lote_entrada = ?"),
         {copy, id});
    return copy;
}

} // namespace korva::test
