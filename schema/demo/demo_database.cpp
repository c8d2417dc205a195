#include "demo_database.h"

#include "demo_catalog.h"

#include "schema/sqlite/sqlite_handles.h"

#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <random>

namespace korva::schema {

using namespace korva::schema::sqlite;
using namespace korva::schema::demo;

namespace {

// Deterministic across platforms: mt19937_64 is fully specified and the
// ranges are taken by remainder, not by library distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    int below(int n) { return int(engine_() % std::uint64_t(n)); }
    bool percent(int p) { return below(100) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& items) { return items[std::size_t(below(int(items.size())))]; }

private:
    std::mt19937_64 engine_;
};

// The date texts 'YYYY-MM-DD 00:00:00' around the anchor, made once, so that
// a million boxes bind cached UTF-8 instead of formatting dates.
class DateTexts {
public:
    static constexpr int kBefore = 120;
    static constexpr int kAfter = 240;
    DateTexts() {
        for (int offset = -kBefore; offset <= kAfter; ++offset)
            texts_.push_back(kAnchorDate.addDays(offset).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8());
    }
    // Days relative to the anchor date.
    const QByteArray& at(int offset) const { return texts_.at(std::size_t(offset + kBefore)); }

private:
    std::vector<QByteArray> texts_;
};

void bindOptionalInt(sqlite3_stmt* stmt, int index, std::optional<long long> value) {
    if (value)
        sqlite3_bind_int64(stmt, index, *value);
    else
        sqlite3_bind_null(stmt, index);
}

void bindOptionalText(sqlite3_stmt* stmt, int index, const QByteArray* utf8) {
    if (utf8)
        sqlite3_bind_text(stmt, index, utf8->constData(), int(utf8->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(stmt, index);
}

void run(sqlite3* db, sqlite3_stmt* stmt) {
    step(db, stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

struct Box {
    int sequencial = 0;
    long long numeroCaixa = 0;
    double peso = 0;
    long long rastreio = 0;
    std::optional<long long> itemRecepcao;
    std::optional<long long> itemDevolucao;
    bool expedido = false;
    std::optional<long long> requisicao;
    std::optional<int> saida;     // day offsets from the anchor
    int etiqueta = 0;
    int impressa = 0;
};

struct TrackedItem {
    long long id;
};

// Writes the demo rows through prepared statements inside one transaction.
class DemoWriter {
public:
    DemoWriter(sqlite3* db, const DemoOptions& options)
        : db_(db), options_(options), random_(options.seed),
          order_(prepare(db, QStringLiteral(
              "INSERT INTO korva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade,"
              " id_pecuarista, data_recepcao, numero_nota_entrada, tipo_certificado, certificado_sanitario,"
              " tipo_rastreabilidade, utiliza_rastreabilidade_abate) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"))),
          item_(prepare(db, QStringLiteral(
              "INSERT INTO korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto,"
              " sequencial_produto) VALUES (?1,?2,?3)"))),
          tracked_(prepare(db, QStringLiteral(
              "INSERT INTO korva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto,"
              " sif, tipo, documento, data_abate, ignorar_recepcao) VALUES (?1,?2,?3,?4,?5,?6,?7)"))),
          box_(prepare(db, QStringLiteral(
              "INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, numero_caixa, peso,"
              " id_rastreio_origem, id_item_recepcao_produto, id_item_lote_devolucao, expedido,"
              " id_requisicao_produto_item, data_movimentacao_saida, data_etiqueta, data_impressa)"
              " VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12)"))) {
        for (const Product& p : products()) {
            (p.species == Species::Beef ? producedBeef_ : producedPork_).push_back(p.sequencial);
            if (p.raw)
                (p.species == Species::Beef ? rawBeef_ : rawPork_).push_back(p.sequencial);
        }
    }

    void writeFixedRows() {
        StatementPtr company = prepare(db_, QStringLiteral(
            "INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?1, ?2, ?3)"));
        StatementPtr grant = prepare(db_, QStringLiteral(
            "INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) VALUES (?1, ?2)"));
        const QByteArray logo = logoBitmap();
        for (const Company& c : companies()) {
            sqlite3_bind_int(company.get(), 1, c.code);
            bindText(company.get(), 2, c.name);
            if (c.withLogo)
                bindBlob(company.get(), 3, logo);
            run(db_, company.get());
            bindText(grant.get(), 1, options_.user);
            sqlite3_bind_int(grant.get(), 2, c.code);
            run(db_, grant.get());
        }
        StatementPtr product = prepare(db_, QStringLiteral(
            "INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (?1, ?2, ?3)"));
        for (const Product& p : products()) {
            sqlite3_bind_int(product.get(), 1, p.sequencial);
            sqlite3_bind_int(product.get(), 2, p.code);
            bindText(product.get(), 3, p.description);
            run(db_, product.get());
        }
        StatementPtr entity = prepare(db_, QStringLiteral(
            "INSERT INTO korva_ven.entidade (id_entidade, codigo_entidade, nome) VALUES (?1, ?2, ?3)"));
        StatementPtr supplier = prepare(db_, QStringLiteral(
            "INSERT INTO korva_mat.fornecedor (id_entidade, sif, orgao_sanitario) VALUES (?1, ?2, ?3)"));
        for (const Supplier& s : suppliers()) {
            sqlite3_bind_int(entity.get(), 1, s.idEntidade);
            sqlite3_bind_int(entity.get(), 2, s.codigoEntidade);
            bindText(entity.get(), 3, s.name);
            run(db_, entity.get());
            if (!s.hasSupplierRow)
                continue;
            sqlite3_bind_int(supplier.get(), 1, s.idEntidade);
            bindOptionalInt(supplier.get(), 2, s.sif);
            if (s.orgao)
                bindText(supplier.get(), 3, *s.orgao);
            run(db_, supplier.get());
        }
        StatementPtr producer = prepare(db_, QStringLiteral(
            "INSERT INTO korva_pec.pecuarista (id_pecuarista, id_entidade) VALUES (?1, ?2)"));
        for (const Producer& p : producers()) {
            sqlite3_bind_int(entity.get(), 1, p.idEntidade);
            sqlite3_bind_int(entity.get(), 2, p.codigoEntidade);
            bindText(entity.get(), 3, p.name);
            run(db_, entity.get());
            sqlite3_bind_int(producer.get(), 1, p.idPecuarista);
            sqlite3_bind_int(producer.get(), 2, p.idEntidade);
            run(db_, producer.get());
        }
    }

    // Receiving orders spread over the days before the anchor; the boxes are
    // shared out so that the total is exactly options.boxes.
    void writeReceivingOrders() {
        const long long boxes = options_.boxes;
        const long long orders = std::max<long long>(30, boxes / 40);
        for (long long o = 0; o < orders; ++o)
            writeOrder(o + 1, o * boxes / orders, (o + 1) * boxes / orders);
    }

private:
    int pickCompany() {
        int roll = random_.below(100);
        for (const Company& c : companies()) {
            if (roll < c.weight)
                return c.code;
            roll -= c.weight;
        }
        return companies().front().code;
    }

    void writeOrder(long long id, long long firstBox, long long endBox) {
        const Supplier& supplier = random_.pick(suppliers());
        const Species species = supplier.species ? *supplier.species
                                                 : (random_.percent(50) ? Species::Beef : Species::Pork);
        const int received = -random_.below(kReceivingDays + 1);
        const int flag = random_.below(100);
        const std::optional<long long> traceability =
            flag < 85 ? std::optional<long long>(1) : flag < 95 ? std::optional<long long>(0) : std::nullopt;
        const QByteArray type = random_.percent(10) ? QByteArray() : random_.pick(certificateTypes()).toUtf8();
        const QByteArray certificate = QByteArray::number(100000 + random_.below(900000));

        sqlite3_stmt* s = order_.get();
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int(s, 2, pickCompany());
        sqlite3_bind_int(s, 3, supplier.idEntidade);
        if (species == Species::Beef && random_.percent(60))
            sqlite3_bind_int(s, 4, random_.pick(producers()).idPecuarista);
        bindOptionalText(s, 5, &dates_.at(received));
        sqlite3_bind_int64(s, 6, 20000 + id);
        bindOptionalText(s, 7, type.isEmpty() ? nullptr : &type);
        bindOptionalText(s, 8, &certificate);
        bindOptionalInt(s, 9, traceability == 1 ? std::optional<long long>(1) : std::nullopt);
        bindOptionalInt(s, 10, traceability);
        run(db_, s);

        const std::vector<int>& raw = species == Species::Beef ? rawBeef_ : rawPork_;
        const std::vector<int>& produced = species == Species::Beef ? producedBeef_ : producedPork_;
        std::vector<std::pair<long long, int>> items; // id, product
        for (int i = 1 + random_.below(3); i > 0; --i) {
            const long long itemId = ++lastItem_;
            const int product = random_.pick(raw);
            sqlite3_bind_int64(item_.get(), 1, itemId);
            sqlite3_bind_int64(item_.get(), 2, id);
            sqlite3_bind_int(item_.get(), 3, product);
            run(db_, item_.get());
            items.emplace_back(itemId, product);
        }
        std::vector<long long> tracked;
        for (int i = 1 + random_.below(3); i > 0; --i)
            tracked.push_back(writeTrackedItem(id, received));

        std::optional<Box> lastReceived;
        for (long long b = firstBox; b < endBox; ++b) {
            const int kind = random_.below(100);
            Box box;
            if (kind >= 85 && kind < 92) { // a box of a return
                box = producedBox(random_.pick(tracked), random_.pick(produced), received + 5);
                box.itemDevolucao = ++lastReturnItem_;
                box.expedido = false;
                box.requisicao.reset();
                box.saida.reset();
            } else if (kind >= 75 && kind < 85) { // made in the plant from the tracked item
                box = producedBox(random_.pick(tracked), random_.pick(produced), received + 1);
            } else if (kind >= 92 && kind < 97 && lastReceived) { // the same box labelled twice
                box = *lastReceived;
            } else {
                const auto& item = random_.pick(items);
                box = receivedBox(random_.pick(tracked), item.first, item.second, received);
                lastReceived = box;
            }
            writeBox(box);
        }
    }

    long long writeTrackedItem(long long order, int received) {
        static const std::vector<int> ownSifs{9101, 9202, 9303};
        const long long id = ++lastTracked_;
        sqlite3_stmt* s = tracked_.get();
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, order);
        if (random_.percent(35))
            sqlite3_bind_int(s, 3, random_.pick(ownSifs));
        const int documents = random_.below(100);
        const QByteArray type = random_.pick(certificateTypes()).toUtf8();
        const QByteArray document = "RI-" + QByteArray::number(id * 7 + 1000);
        if (documents < 25)
            bindOptionalText(s, 4, &type);
        if (documents < 20 || (documents >= 25 && documents < 30))
            bindOptionalText(s, 5, &document);
        if (random_.percent(60))
            bindOptionalText(s, 6, &dates_.at(received - 1 - random_.below(3)));
        const int ignore = random_.below(100);
        if (ignore < 5 || ignore >= 20) // 5..19: flag left empty
            sqlite3_bind_int(s, 7, ignore < 5 ? 1 : 0);
        run(db_, s);
        return id;
    }

    double weight() { return (15000 + random_.below(20001)) / 1000.0; }

    Box receivedBox(long long tracked, long long item, int product, int received) {
        Box box;
        box.sequencial = product;
        box.numeroCaixa = ++lastBoxNumber_;
        box.peso = weight();
        box.rastreio = tracked;
        box.itemRecepcao = item;
        box.etiqueta = received;
        box.impressa = received - random_.below(2);
        const int state = random_.below(100);
        if (state >= 50 && state < 70) { // shipped directly, some after the anchor date
            box.expedido = true;
            box.saida = received + 1 + random_.below(100);
        } else if (state >= 70 && state < 85) { // sent to production by requisition
            box.expedido = true;
            box.requisicao = ++lastRequisition_;
            box.saida = received + 1 + random_.below(30);
        }
        return box;
    }

    Box producedBox(long long tracked, int product, int earliest) {
        Box box;
        box.sequencial = product;
        box.numeroCaixa = ++lastBoxNumber_;
        box.peso = weight();
        box.rastreio = tracked;
        box.etiqueta = earliest + random_.below(60);
        box.impressa = box.etiqueta;
        const int state = random_.below(100);
        if (state < 20) {
            box.expedido = true;
            box.saida = box.etiqueta + 1 + random_.below(20);
        } else if (state < 30) {
            box.expedido = true;
            box.requisicao = ++lastRequisition_;
            box.saida = box.etiqueta + 1 + random_.below(10);
        }
        return box;
    }

    void writeBox(const Box& box) {
        sqlite3_stmt* s = box_.get();
        sqlite3_bind_int64(s, 1, ++lastBox_);
        sqlite3_bind_int(s, 2, box.sequencial);
        sqlite3_bind_int64(s, 3, box.numeroCaixa);
        sqlite3_bind_double(s, 4, box.peso);
        sqlite3_bind_int64(s, 5, box.rastreio);
        bindOptionalInt(s, 6, box.itemRecepcao);
        bindOptionalInt(s, 7, box.itemDevolucao);
        sqlite3_bind_int(s, 8, box.expedido ? 1 : 0);
        bindOptionalInt(s, 9, box.requisicao);
        bindOptionalText(s, 10, box.saida ? &dates_.at(*box.saida) : nullptr);
        bindOptionalText(s, 11, &dates_.at(box.etiqueta));
        bindOptionalText(s, 12, &dates_.at(box.impressa));
        run(db_, s);
    }

    sqlite3* db_;
    const DemoOptions& options_;
    Random random_;
    DateTexts dates_;
    StatementPtr order_, item_, tracked_, box_;
    std::vector<int> rawBeef_, rawPork_, producedBeef_, producedPork_;
    long long lastItem_ = 0, lastTracked_ = 0, lastBox_ = 0, lastBoxNumber_ = 0;
    long long lastRequisition_ = 0, lastReturnItem_ = 0;
};

// Removes the database files if generation does not finish, so a failed run
// never leaves a half-filled database that looks complete.
class DemoGuard {
public:
    DemoGuard(QString dir, bool removeDir) : dir_(std::move(dir)), removeDir_(removeDir) {}
    ~DemoGuard() {
        if (done_)
            return;
        for (const QString& schema : schemaNames())
            QFile::remove(QDir(dir_).filePath(schema + QStringLiteral(".sqlite")));
        if (removeDir_)
            QDir().rmdir(dir_);
    }
    DemoGuard(const DemoGuard&) = delete;
    DemoGuard& operator=(const DemoGuard&) = delete;
    void done() { done_ = true; }

private:
    QString dir_;
    bool removeDir_;
    bool done_ = false;
};

long long count(sqlite3* db, const QString& sql) {
    StatementPtr stmt = prepare(db, sql);
    return step(db, stmt.get()) ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

DemoSummary summarise(sqlite3* db) {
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
    for (const auto& [label, sql] : queries)
        summary.counts.emplace_back(label, count(db, sql));
    return summary;
}

} // namespace

DemoSummary createDemoDatabase(const QString& dir, const DemoOptions& options) {
    if (options.user.trimmed().isEmpty())
        throw korva::Exception(QStringLiteral("The demo database needs a user to grant its companies to"));
    if (options.boxes < 0)
        throw korva::Exception(QStringLiteral("The number of boxes cannot be negative"));
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    const bool existed = QFileInfo::exists(path);
    createEmptyDatabase(path, InitOptions{options.rolePassword});

    DemoGuard guard(path, !existed);
    {
        ConnectionPtr db = openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        attachSchemas(db.get(), path);
        // Generation writes a fresh database: no journal, no syncs; the guard
        // above removes the files if it fails half-way.
        for (const QString& schema : schemaNames())
            exec(db.get(), QStringLiteral("PRAGMA %1.journal_mode = OFF; PRAGMA %1.synchronous = OFF").arg(schema));
        exec(db.get(), QStringLiteral("BEGIN"));
        DemoWriter writer(db.get(), options);
        writer.writeFixedRows();
        writer.writeReceivingOrders();
        exec(db.get(), QStringLiteral("COMMIT"));
    }
    // Counted on a fresh connection, with the files as any reader finds them.
    ConnectionPtr db = openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    attachSchemas(db.get(), path);
    DemoSummary summary = summarise(db.get());
    guard.done();
    return summary;
}

} // namespace korva::schema
