// What a connection pays, once, to learn whether its database declares the
// keys the balance statement's faster shape rests on: the catalogue read of
// each engine, on a connection that has not read its catalogue before and on
// one that has. The embedded side reads an empty host database made here;
// the server side the host database that $KORVA_BENCH_SERVER names (a
// connection string; r201 init-db makes one), skipped without it.
#include "platform/db/dialect/statement_shapes.h"
#include "platform/db/postgres/declared_keys.h"
#include "platform/db/sqlite/declared_keys.h"
#include "platform/exception.h"
#include "reports/saldo_produzir/core/forma_saldo_produzir.h"
#include "schema/postgres/server_connection.h"
#include "schema/sqlite/host_database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

using namespace korva;

namespace {

dialect::UniqueKeys shapeKeys(dialect::Target target) {
    registraFormaRelatorioSaldoProduzir();
    return dialect::StatementShapes::instance().keys(target);
}

const QString& emptyDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QString p = dir.filePath(QStringLiteral("host"));
        schema::createEmptyDatabase(p, {});
        return p;
    }();
    return path;
}

using Sqlite = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

Sqlite openEmbedded() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    Sqlite db(raw, sqlite3_close_v2);
    schema::attachSchemas(db.get(), emptyDatabase());
    return db;
}

void check(const std::vector<bool>& declared, std::size_t keys, benchmark::State& state) {
    if (declared.size() != keys || !std::all_of(declared.begin(), declared.end(), [](bool d) { return d; }))
        state.SkipWithError("the host database does not declare every key");
}

// A new connection per iteration, timed from its first catalogue read.
void EmbeddedFirstRead(benchmark::State& state) {
    const dialect::UniqueKeys keys = shapeKeys(dialect::Target::SQLite);
    for (auto _ : state) {
        state.PauseTiming();
        Sqlite db = openEmbedded();
        state.ResumeTiming();
        check(db::sqlite::declaredKeys(db.get(), keys), keys.size(), state);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EmbeddedFirstRead)->Unit(benchmark::kMicrosecond);

void EmbeddedRead(benchmark::State& state) {
    const dialect::UniqueKeys keys = shapeKeys(dialect::Target::SQLite);
    const Sqlite db = openEmbedded();
    for (auto _ : state) check(db::sqlite::declaredKeys(db.get(), keys), keys.size(), state);
}
BENCHMARK(EmbeddedRead)->Unit(benchmark::kMicrosecond);

QString server() { return qEnvironmentVariable("KORVA_BENCH_SERVER"); }

void ServerFirstRead(benchmark::State& state) {
    if (server().isEmpty()) {
        state.SkipWithError("KORVA_BENCH_SERVER is not set");
        return;
    }
    const dialect::UniqueKeys keys = shapeKeys(dialect::Target::PostgreSQL);
    for (auto _ : state) {
        state.PauseTiming();
        auto conn = schema::postgres::connectServer(server());
        state.ResumeTiming();
        check(db::postgres::declaredKeys(conn.get(), keys), keys.size(), state);
        state.PauseTiming();
        conn.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ServerFirstRead)->Unit(benchmark::kMicrosecond);

void ServerRead(benchmark::State& state) {
    if (server().isEmpty()) {
        state.SkipWithError("KORVA_BENCH_SERVER is not set");
        return;
    }
    const dialect::UniqueKeys keys = shapeKeys(dialect::Target::PostgreSQL);
    const auto conn = schema::postgres::connectServer(server());
    for (auto _ : state) check(db::postgres::declaredKeys(conn.get(), keys), keys.size(), state);
}
BENCHMARK(ServerRead)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
