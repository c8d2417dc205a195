#pragma once

#include "host_database_fixture.h"
#include "platform/postgres_api/postgres_api.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace korva::test {
class ConnectedDatabase;
}

namespace korva::test {

// Writes the rows report R201 reads into a host database, straight through
// the database's client library (not through the engine under test), a few
// readable calls per case. Dates are "YYYY-MM-DD" (midnight) or
// "YYYY-MM-DD HH:MM:SS".
class R201Builder {
public:
    explicit R201Builder(const QString& databaseDir);
    // Writes into the database `db` is connected to, on either engine; writes
    // nothing when `db` is not available (a skipped server row).
    explicit R201Builder(const ConnectedDatabase& db);
    ~R201Builder();
    R201Builder(const R201Builder&) = delete;
    R201Builder& operator=(const R201Builder&) = delete;

    void company(int code, const QString& name, const QByteArray& logo = {});
    void setLogo(int code, const QByteArray& logo);
    // A product by its code; its internal key is made up, or is the key of
    // product `sameKeyAs`. Boxes made after it use it, also when the code
    // had a row before: a second row for a code or a key, which a database
    // without that key takes.
    void product(int code, const QString& description, std::optional<int> sameKeyAs = std::nullopt);
    // Sets the code of every row of product `code` to NULL; boxes made after
    // keep using its last row.
    void clearCode(int code);
    // A second row of `table` ("schema.table") identical to the one whose
    // `column` is `value`, which a database without a key on it takes.
    void repeatRow(const QString& table, const QString& column, int value);
    // An entity that supplies: with a supplier row carrying `sif` (which may
    // be empty), or, with withSupplierRow false, an entity without one.
    void supplier(int entity, std::optional<int> sif, bool withSupplierRow = true);

    struct Order {
        int id = 0;
        int company = 1;
        int supplier = 0;                    // entity; 0 = none
        QString received{};                  // data_recepcao
        QString certificateType{};           // empty = null
        QString certificate{};               // empty = null
        std::optional<int> traceability = 1; // utiliza_rastreabilidade_abate
    };
    void order(const Order& o);

    struct Tracked {
        int id = 0;
        int order = 0;
        std::optional<int> sif{};
        QString type{};               // empty = null
        QString document{};           // empty = null
        QString slaughter{};          // data_abate; empty = null
        std::optional<int> ignored{}; // ignorar_recepcao
    };
    void tracked(const Tracked& t);

    struct Box {
        int tracked = 0; // id_rastreio_origem
        int product = 0; // product code
        double weight = 0;
        int number = 0;     // numero_caixa; 0 = next free number
        QString printed{};  // data_impressa; empty = null
        QString labelled{}; // data_etiqueta; empty = null
    };
    // A box of raw material that arrived on a receiving item of the tracked item's order.
    int receivedBox(const Box& b);
    // A received box shipped directly, leaving on `exit`.
    int shippedBox(const Box& b, const QString& exit);
    // A box made in the plant from the tracked item (no receiving item).
    int producedBox(const Box& b);
    // A box of a return (no receiving item, tied to a return's item).
    int returnBox(const Box& b);
    // A box (received or, with received false, made in the plant) that left
    // stock through a production requisition: shipped, with a requisition item.
    int requisitionBox(const Box& b, bool received = true, const QString& exit = QString());
    // A second row identical to box `id` but for its own key.
    int duplicateBox(int id);

private:
    int insertBox(const Box& b, std::optional<int> receivingItem, std::optional<int> returnItem, bool shipped,
                  const QString& exit, std::optional<int> requisition);
    int receivingItem(int tracked, int product);
    void exec(const QString& sql, const std::vector<QVariant>& params);

    void execOnServer(const QString& sql, const std::vector<QVariant>& params);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_;
    postgres::ConnectionPtr server_;
    std::map<int, int> productKey_; // code -> sequencial_produto
    int lastProductKey_ = 0;
    std::map<int, int> orderOfTracked_;
    std::map<std::pair<int, int>, int> items_; // (order, product) -> receiving item
    int nextBox_ = 1;
    int nextNumber_ = 1;
};

} // namespace korva::test
