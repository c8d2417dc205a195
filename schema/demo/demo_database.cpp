/*
 * Generates a reproducible demo SQLite database: it checks the options, creates the empty schema
 * files, and fills them in one transaction on an in-memory connection with each schema file
 * attached. DemoWriter turns the seed's random draws into catalogue rows, receiving orders, items,
 * tracked items and boxes, and leaves the SQL to DemoStatements. DemoGuard deletes the files on
 * any failure until done() is called, and that happens only after the summary has been counted on
 * a second, fresh connection.
 */
#include "demo_database.h"

#include "demo_catalog.h"
#include "demo_random.h"
#include "demo_rules.h"
#include "demo_statements.h"
#include "demo_summary.h"

#include "schema/sqlite/sqlite_handles.h"

#include "platform/db/sqlite/sqlite_file_diagnosis.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace korva::schema {

using namespace korva::schema::sqlite;
using namespace korva::schema::demo;
namespace r = korva::schema::demo::rules;

namespace {

// Draws the demo rows by the rules and hands them to the statements, inside
// the caller's transaction. The order of the draws fixes the data of a seed.
class DemoWriter {
public:
    // Splits the products by species into raw lists, for received items, and full lists, for
    // produced boxes; a product that is raw appears in both lists of its species.
    DemoWriter(sqlite3* db, const DemoOptions& options) : options_(options), random_(options.seed), statements_(db) {
        for (const Product& p : products()) {
            (p.species == Species::Beef ? producedBeef_ : producedPork_).push_back(p.sequencial);
            if (p.raw) (p.species == Species::Beef ? rawBeef_ : rawPork_).push_back(p.sequencial);
        }
    }

    // Writes the fixed rows under the given user's name before any order.
    void writeFixedRows() { statements_.insertCatalogue(options_.user); }

    // Receiving orders spread over the days before the anchor; the boxes are
    // shared out so that the total is exactly options.boxes.
    void writeReceivingOrders() {
        const long long boxes = options_.boxes;
        // Each order's share is the range from o·boxes/orders to (o+1)·boxes/orders, so the shares
        // add up to boxes exactly. For example, 10 boxes over 3 orders gives 0–3, 3–6 and 6–10,
        // that is 3, 3 and 4. With 0 boxes, kFewestOrders orders are still written, with no boxes.
        const long long orders = std::max<long long>(r::kFewestOrders, boxes / r::kBoxesPerOrder);
        for (long long o = 0; o < orders; ++o) writeOrder(o + 1, o * boxes / orders, (o + 1) * boxes / orders);
    }

private:
    int pickCompany() {
        // Walks the cumulative weights: a roll of 60 passes the first company (60 ≥ 50), leaving
        // 10, which is below 35, so the second company is chosen. A roll past every weight falls
        // back to the first company.
        int roll = random_.below(100);
        for (const Company& c : companies()) {
            if (roll < c.weight) return c.code;
            roll -= c.weight;
        }
        return companies().front().code;
    }

    void writeOrder(long long id, long long firstBox, long long endBox) {
        const Supplier& supplier = random_.pick(suppliers());
        // A supplier without a species is treated as beef or pork per order, by a percent draw.
        const Species species = supplier.species
                                    ? *supplier.species
                                    : (random_.percent(r::kMixedSupplierBeef) ? Species::Beef : Species::Pork);
        OrderRow order;
        order.id = id;
        order.supplier = supplier.idEntidade;
        // A day offset counted back from the anchor date; the boxes and tracked items of the order
        // are dated relative to it.
        order.received = -random_.below(kReceivingDays + 1);
        const int flag = random_.below(100);
        // Three bands of one roll: below the "on" share gives 1, the next "off" share gives 0, and
        // the rest leave the flag empty.
        order.traceability = flag < r::kOrdersTraceabilityOn                               ? std::optional<long long>(1)
                             : flag < r::kOrdersTraceabilityOn + r::kOrdersTraceabilityOff ? std::optional<long long>(0)
                                                                                           : std::nullopt;
        if (!random_.percent(r::kOrdersWithoutCertificateType))
            order.certificateType = random_.pick(certificateTypes()).toUtf8();
        // Only the certificate number is drawn for every order; the type is left out for a share
        // of orders.
        order.certificate = QByteArray::number(100000 + random_.below(900000));
        order.company = pickCompany();
        if (species == Species::Beef && random_.percent(r::kBeefOrdersWithLivestockProducer))
            order.producer = random_.pick(producers()).idPecuarista;
        order.entryNote = 20000 + id;
        statements_.insertOrder(order);

        const std::vector<int>& raw = species == Species::Beef ? rawBeef_ : rawPork_;
        const std::vector<int>& produced = species == Species::Beef ? producedBeef_ : producedPork_;
        std::vector<std::pair<long long, int>> items; // id, product
        // At least one item per order, each a raw product of the order's species with an id unique
        // across all orders; tracked items below are counted the same way.
        for (int i = 1 + random_.below(r::kMostItemsPerOrder); i > 0; --i) {
            const long long itemId = ++lastItem_;
            const int product = random_.pick(raw);
            statements_.insertItem(itemId, id, product);
            items.emplace_back(itemId, product);
        }
        std::vector<long long> tracked;
        for (int i = 1 + random_.below(r::kMostItemsPerOrder); i > 0; --i)
            tracked.push_back(writeTrackedItem(id, order.received));

        // Cumulative bounds that split one roll of each box into bands: received, produced,
        // returns and labelled twice, with any roll at or above twiceTo also taken as received.
        constexpr int producedFrom = r::kBoxesReceived;
        constexpr int returnsFrom = producedFrom + r::kBoxesProducedInThePlant;
        constexpr int twiceFrom = returnsFrom + r::kBoxesOfReturns;
        constexpr int twiceTo = twiceFrom + r::kBoxesLabelledTwice;
        std::optional<Box> lastReceived;
        for (long long b = firstBox; b < endBox; ++b) {
            const int kind = random_.below(100);
            Box box;
            // A return is a produced box dated later, with a return item number and its shipped,
            // requisition and exit fields cleared.
            if (kind >= returnsFrom && kind < twiceFrom) {
                box =
                    producedBox(random_.pick(tracked), random_.pick(produced), order.received + r::kReturnedAfterDays);
                box.itemDevolucao = ++lastReturnItem_;
                box.expedido = false;
                box.requisicao.reset();
                box.saida.reset();
            } else if (kind >= producedFrom && kind < returnsFrom) {
                box =
                    producedBox(random_.pick(tracked), random_.pick(produced), order.received + r::kProducedAfterDays);
            } else if (kind >= twiceFrom && kind < twiceTo && lastReceived) {
                box = *lastReceived;
            } else {
                const auto& item = random_.pick(items);
                box = receivedBox(random_.pick(tracked), item.first, item.second, order.received);
                lastReceived = box;
            }
            statements_.insertBox(box);
        }
    }

    long long writeTrackedItem(long long order, int received) {
        // Built once for the process; an own number is drawn for a share of tracked items.
        static const std::vector<int> ownSifs{9101, 9202, 9303};
        TrackedRow row;
        row.id = ++lastTracked_;
        row.order = order;
        if (random_.percent(r::kTrackedWithOwnSif)) row.sif = random_.pick(ownSifs);
        const int documents = random_.below(100);
        // The type is drawn even when it goes unused, so every tracked item consumes the same
        // number of draws and later rows of a seed stay put.
        const QByteArray type = random_.pick(certificateTypes()).toUtf8();
        constexpr int typeTo = r::kTrackedWithTypeAndDocument + r::kTrackedWithTypeOnly;
        if (documents < typeTo) row.type = type;
        // The bands are type and document, type only, document only, then neither. The document is
        // derived from the id: id 3 gives "RI-1021".
        if (documents < r::kTrackedWithTypeAndDocument ||
            (documents >= typeTo && documents < typeTo + r::kTrackedWithDocumentOnly))
            row.document = "RI-" + QByteArray::number(row.id * 7 + 1000);
        // The slaughter date is at least one day before the order's receiving day.
        if (random_.percent(r::kTrackedWithSlaughterDate)) row.slaughter = received - 1 - random_.below(3);
        const int ignore = random_.below(100);
        // The ignore flag has three bands: 1, left empty, then 0.
        if (ignore < r::kTrackedIgnored)
            row.ignore = 1;
        else if (ignore >= r::kTrackedIgnored + r::kTrackedIgnoreFlagEmpty)
            row.ignore = 0;
        statements_.insertTracked(row);
        return row.id;
    }

    // The weight is drawn in grams and returned in kilograms: 12500 grams gives 12.5.
    double weight() { return (r::kLightestBoxGrams + random_.below(r::kWeightRangeGrams + 1)) / 1000.0; }

    Box receivedBox(long long tracked, long long item, int product, int received) {
        Box box;
        box.sequencial = product;
        // Box numbers come from one counter shared by received and produced boxes, so they never
        // repeat across orders.
        box.numeroCaixa = ++lastBoxNumber_;
        box.peso = weight();
        box.rastreio = tracked;
        box.itemRecepcao = item;
        box.etiqueta = received;
        // The printing day is the label day or possibly one day earlier.
        box.impressa = received - random_.below(2);
        const int state = random_.below(100);
        constexpr int shippedTo = r::kReceivedKept + r::kReceivedShipped;
        // Rolls below kReceivedKept, and rolls past the requisition band, both leave the box
        // unshipped, with no exit day.
        if (state >= r::kReceivedKept && state < shippedTo) {
            box.expedido = true;
            box.saida = received + 1 + random_.below(r::kReceivedShippedWithinDays);
        } else if (state >= shippedTo && state < shippedTo + r::kReceivedRequisitioned) {
            box.expedido = true;
            box.requisicao = ++lastRequisition_;
            box.saida = received + 1 + random_.below(r::kReceivedRequisitionedWithinDays);
        }
        return box;
    }

    Box producedBox(long long tracked, int product, int earliest) {
        Box box;
        box.sequencial = product;
        box.numeroCaixa = ++lastBoxNumber_;
        box.peso = weight();
        box.rastreio = tracked;
        box.etiqueta = earliest + random_.below(r::kProducedLabelledWithinDays);
        // A produced box is printed on its label day; shipping and requisition follow that day by
        // at least one day.
        box.impressa = box.etiqueta;
        const int state = random_.below(100);
        if (state < r::kProducedShipped) {
            box.expedido = true;
            box.saida = box.etiqueta + 1 + random_.below(r::kProducedShippedWithinDays);
        } else if (state < r::kProducedShipped + r::kProducedRequisitioned) {
            box.expedido = true;
            box.requisicao = ++lastRequisition_;
            box.saida = box.etiqueta + 1 + random_.below(r::kProducedRequisitionedWithinDays);
        }
        return box;
    }

    const DemoOptions& options_;
    Random random_;
    DemoStatements statements_;
    // These counters persist across orders, so every id they hand out is unique in the database.
    std::vector<int> rawBeef_, rawPork_, producedBeef_, producedPork_;
    long long lastItem_ = 0, lastTracked_ = 0, lastBoxNumber_ = 0;
    long long lastRequisition_ = 0, lastReturnItem_ = 0;
};

// Removes the database files if generation does not finish, so a failed run
// never leaves a half-filled database that looks complete.
class DemoGuard {
public:
    DemoGuard(QString dir, bool removeDir) : dir_(std::move(dir)), removeDir_(removeDir) {}
    ~DemoGuard() {
        if (done_) return;
        // Deletes each schema's file by name. rmdir removes the folder only if the folder did not
        // exist before and is now empty.
        for (const QString& schema : schemaNames())
            QFile::remove(QDir(dir_).filePath(schema + QStringLiteral(".sqlite")));
        if (removeDir_) QDir().rmdir(dir_);
    }
    DemoGuard(const DemoGuard&) = delete;
    DemoGuard& operator=(const DemoGuard&) = delete;
    void done() { done_ = true; }

private:
    QString dir_;
    bool removeDir_;
    bool done_ = false;
};

} // namespace

DemoSummary createDemoDatabase(const QString& dir, const DemoOptions& options) {
    // Both checks run before anything is created on disk.
    if (options.user.trimmed().isEmpty())
        throw korva::Exception(QStringLiteral("The demo database needs a user to grant its companies to"));
    if (options.boxes < 0) throw korva::Exception(QStringLiteral("The number of boxes cannot be negative"));
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    const bool existed = QFileInfo::exists(path);
    // Any failure here happens before the guard exists, so nothing is removed by it.
    createEmptyDatabase(path, InitOptions{options.rolePassword});

    // removeDir is true only when this call created the folder.
    DemoGuard guard(path, !existed);
    try {
        ConnectionPtr db = openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The main database is in memory; the real data lives in the schema files attached from
        // path.
        attachSchemas(db.get(), path);
        // Generation writes a fresh database: no journal, no syncs; the guard
        // above removes the files if it fails half-way.
        for (const QString& schema : schemaNames())
            exec(db.get(), QStringLiteral("PRAGMA %1.journal_mode = OFF; PRAGMA %1.synchronous = OFF").arg(schema));
        // One transaction spans all rows, so a failure leaves nothing committed.
        exec(db.get(), QStringLiteral("BEGIN"));
        DemoWriter writer(db.get(), options);
        writer.writeFixedRows();
        writer.writeReceivingOrders();
        exec(db.get(), QStringLiteral("COMMIT"));
    } catch (const SqliteError& e) {
        // Errors that do not concern the files are rethrown unchanged; in both cases the guard
        // then deletes the files.
        if (!e.concernsFile()) throw;
        // A full disk is said in words; which of the files was growing SQLite does not say.
        throw korva::Exception(
            QStringLiteral("Cannot write the demo data into the database files in '%1': %2")
                .arg(path, db::sqlite::writeFailureReason(QDir(path).filePath(QStringLiteral("korva.sqlite")), e.code(),
                                                          e.systemError(), e.engineMessage())));
    }
    // Counted on a fresh connection, with the files as any reader finds them.
    ConnectionPtr db = openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    attachSchemas(db.get(), path);
    DemoSummary summary = summarise(db.get());
    // Marked done only after counting succeeds, so a failing summary also removes the files.
    guard.done();
    return summary;
}

} // namespace korva::schema
