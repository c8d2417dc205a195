#pragma once

#include "schema/sqlite/sqlite_handles.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace korva::schema::demo {

// The date texts 'YYYY-MM-DD 00:00:00' around the anchor, made once, so that
// a million boxes bind cached UTF-8 instead of formatting dates.
class DateTexts {
public:
    static constexpr int kBefore = 120;
    static constexpr int kAfter = 240;
    DateTexts();
    // Days relative to the anchor date.
    const QByteArray& at(int offset) const {
        const int index = offset + kBefore;
        return texts_.at(std::size_t(index));
    }

private:
    std::vector<QByteArray> texts_;
};

// Dates below are day offsets from the anchor date; absent values are NULL.
struct OrderRow {
    long long id = 0;
    int company = 0;
    int supplier = 0;
    std::optional<int> producer;
    int received = 0;
    long long entryNote = 0;
    QByteArray certificateType; // empty: none
    QByteArray certificate;
    std::optional<long long> traceability; // utiliza_rastreabilidade_abate
};

struct TrackedRow {
    long long id = 0;
    long long order = 0;
    std::optional<int> sif;
    std::optional<QByteArray> type;
    std::optional<QByteArray> document;
    std::optional<int> slaughter;
    std::optional<int> ignore;
};

struct Box {
    int sequencial = 0;
    long long numeroCaixa = 0;
    double peso = 0;
    long long rastreio = 0;
    std::optional<long long> itemRecepcao;
    std::optional<long long> itemDevolucao;
    bool expedido = false;
    std::optional<long long> requisicao;
    std::optional<int> saida;
    int etiqueta = 0;
    int impressa = 0;
};

// The demo's INSERT statements, prepared once and run row by row; every
// bind is checked.
class DemoStatements {
public:
    explicit DemoStatements(sqlite3* db);

    // Companies (granted to `user`), products, suppliers and livestock producers of the catalogue.
    void insertCatalogue(const QString& user);
    void insertOrder(const OrderRow& row);
    void insertItem(long long id, long long order, int product);
    void insertTracked(const TrackedRow& row);
    // Numbers the box with the next id.
    void insertBox(const Box& box);

private:
    void run(sqlite3_stmt* stmt);
    void bindDate(sqlite3_stmt* stmt, int index, std::optional<int> offset);

    sqlite3* db_;
    DateTexts dates_;
    sqlite::StatementPtr order_, item_, tracked_, box_;
    long long lastBox_ = 0;
};

} // namespace korva::schema::demo
