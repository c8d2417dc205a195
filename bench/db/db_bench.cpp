// Rows per second of one statement read through the engine's Query against
// the same statement read with the bare SQLite API, on a demo database of
// $KORVA_BENCH_BOXES boxes (default 1,000,000). Both sides turn every value
// into a number: numbers as they are, date-times as days, null as 0.
#include "demo_database_dir.h"

#include "platform/date_time.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/exception.h"
#include "schema/host_profile.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace korva;

namespace {

// Set once in main before any benchmark runs. QueryRows passes it as the PATH parameter, and
// openBare attaches the files found in it.
QString gDir;
const char* const kSql = "select * from korva_pcp.lote_entrada";

// These are the values of the first benchmark argument, labelled "step_only". 1 steps over the
// rows without reading a single value.
enum Mode { ReadEveryValue = 0, StepOnly = 1 };

// "YYYY-MM-DD HH:MM:SS" as days, the way a date-time column is read.
double daysOf(const unsigned char* p, int size) {
    // Only the exact 19-character layout is parsed. Any other length, such as an ordinary text
    // column, adds 0.
    if (size != 19) return 0;
    auto num = [p](int at, int len) {
        int v = 0;
        // Reads `len` ASCII digits starting at byte `at`. For example, num(11, 2) on "...
        // 13:45:00" gives 13.
        for (int i = 0; i < len; ++i) v = v * 10 + (p[at + i] - '0');
        return v;
    };
    // Static, so the epoch date is built once across all calls.
    static const QDate epoch(1899, 12, 30);
    const double whole = static_cast<double>(epoch.daysTo(QDate(num(0, 4), num(5, 2), num(8, 2))));
    // Adds the time of day as a fraction of 86400 seconds. For example, 12:00:00 adds 43200 /
    // 86400 = 0.5 to the whole days.
    return whole + (num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2)) / 86400.0;
}

void QueryRows(benchmark::State& state) {
    // The connection is opened once, outside the timed loop, so only statement work is timed.
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    StringList params;
    params.append(QStringLiteral("PATH=") + gDir);
    params.append(QStringLiteral("USER NAME=bench"));
    database.setParams(params);
    database.open();
    const Mode mode = static_cast<Mode>(state.range(0));
    // The second argument switches the query to one-way reading.
    const bool uniDirectional = state.range(1) != 0;
    // Accumulates over all iterations. SetItemsProcessed then turns the total into rows per second
    // over the timed runs.
    std::int64_t rows = 0;
    for (auto _ : state) {
        // A fresh Query each iteration puts opening the statement inside the timed cost, as
        // prepare is on the bare side.
        db::Query q;
        q.setUniDirectional(uniDirectional);
        q.setText(QString::fromLatin1(kSql));
        q.open();
        // Read once per open, before stepping.
        const int columns = q.fieldCount();
        double sum = 0;
        for (; !q.eof(); q.next()) {
            if (mode == ReadEveryValue)
                for (int c = 0; c < columns; ++c) sum += q.field(c).asFloat();
            ++rows;
        }
        // Keeps the sum observable so the value reads cannot be discarded by the optimizer.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(rows);
}
// Four argument combinations, each run exactly 5 iterations and reported in milliseconds.
BENCHMARK(QueryRows)
    ->ArgNames({"step_only", "unidirectional"})
    ->Args({ReadEveryValue, 0})
    ->Args({ReadEveryValue, 1})
    ->Args({StepOnly, 0})
    ->Args({StepOnly, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Owns the bare connection and closes it on every way out.
using BareConnection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
// Owns a prepared statement and finalizes it on every way out.
using BareStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// With `noMutex` the connection is opened as the engine opens its own.
BareConnection openBare(bool noMutex) {
    // The main database is in memory. The demo files are attached by schema name, so kSql's
    // schema-qualified table resolves through an attachment.
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | (noMutex ? SQLITE_OPEN_NOMUTEX : 0), nullptr);
    // Ownership is taken before rc is checked, so a handle that SQLite returns alongside a failed
    // open is still closed when the throw leaves.
    BareConnection db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot open SQLite");
    for (const bench::SchemaFile& f : bench::schemaFiles(gDir)) {
        sqlite3_stmt* s = nullptr;
        // Path and schema name are bound as parameters rather than pasted into the SQL text.
        sqlite3_prepare_v2(db.get(), "ATTACH DATABASE ?1 AS ?2", -1, &s, nullptr);
        // Finalizes each attach statement at the end of its own pass, including when the throw
        // below leaves the loop.
        BareStatement attach(s, sqlite3_finalize);
        const QByteArray path = f.path.toUtf8();
        const QByteArray name = f.schema.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, so the QByteArrays only need to live until
        // the bind returns.
        sqlite3_bind_text(s, 1, path.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name.constData(), -1, SQLITE_TRANSIENT);
        // A completed ATTACH reports SQLITE_DONE. Anything else throws with the connection's
        // message, and the deleter closes the connection.
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    return db;
}

void BareSqliteRows(benchmark::State& state) {
    // Here the second argument selects SQLITE_OPEN_NOMUTEX.
    BareConnection db = openBare(state.range(1) != 0);
    const Mode mode = static_cast<Mode>(state.range(0));
    std::int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* raw = nullptr;
        // Preparing inside the timed loop mirrors the engine side, which opens its Query each
        // iteration.
        if (sqlite3_prepare_v2(db.get(), kSql, -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db.get()));
        BareStatement stmt(raw, sqlite3_finalize);
        const int columns = sqlite3_column_count(raw);
        double sum = 0;
        while (sqlite3_step(raw) == SQLITE_ROW) {
            if (mode == ReadEveryValue) {
                for (int c = 0; c < columns; ++c) {
                    // Dispatches on each value's storage type. Integers and floats are summed as
                    // numbers, text goes through daysOf, and NULL or BLOB add nothing.
                    switch (sqlite3_column_type(raw, c)) {
                    case SQLITE_INTEGER: sum += static_cast<double>(sqlite3_column_int64(raw, c)); break;
                    case SQLITE_FLOAT: sum += sqlite3_column_double(raw, c); break;
                    case SQLITE_TEXT: sum += daysOf(sqlite3_column_text(raw, c), sqlite3_column_bytes(raw, c)); break;
                    default: break;
                    }
                }
            }
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(rows);
}
// Same argument grid as QueryRows, so each configuration can be compared pairwise.
BENCHMARK(BareSqliteRows)
    ->ArgNames({"step_only", "nomutex"})
    ->Args({ReadEveryValue, 0})
    ->Args({ReadEveryValue, 1})
    ->Args({StepOnly, 0})
    ->Args({StepOnly, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Strips the library's own flags from argc/argv before benchmarks are selected.
    benchmark::Initialize(&argc, argv);
    korva::schema::useHostProfiles();
    try {
        // qEnvironmentVariableIntValue yields 0 for a value that is not an integer.
        const int boxes = qEnvironmentVariableIsSet("KORVA_BENCH_BOXES")
                              ? qEnvironmentVariableIntValue("KORVA_BENCH_BOXES")
                              : 1000000;
        // Builds the database up front if needed, so a slow first build is never timed. A failed
        // build ends the program with status 1.
        gDir = bench::demoDatabaseDir(boxes);
        std::fprintf(stderr, "database: %s\n", qPrintable(gDir));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
