// Report R201 against the database's own time for its statement: the core
// (filter lists, blocks switched, parameters bound, query opened) with every
// row and column read as the CSV output reads them, against the translated
// balance statement with the same parameters run by the database's own shell
// (sqlite3 on the same files; psql on the same rows copied to a PostgreSQL
// server when KORVA_BENCH_SERVER names one, as a libpq key=value connection
// string of an administrator login). Both optional blocks off, no product or
// SIF list. Company 1, period 2024-03-30 to 2024-06-28, base date 2024-06-28
// (the demo's anchor). Each measurement runs five times; the run ends with
// the ratios core / shell of the medians per engine.
#include "balance_statement.h"
#include "demo_database_dir.h"

#include "library/blocos_sql.h"
#include "platform/db/database.h"
#include "platform/db/dialect/translator.h"
#include "platform/exception.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/core/statements.h"
#include "schema/host_profile.h"
#include "schema/postgres/server_connection.h"
#include "schema/postgres/server_database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace korva;

namespace {

const char* const kDataBase = "2024-06-28 00:00:00";
// Each measurement is repeated; the ratios compare the medians.
constexpr int kRuns = 5;
const char* const kFirst = "2024-03-30 00:00:00";
const char* const kLast = "2024-06-28 00:00:00";

std::map<int, QString> gDirs;
std::map<int, QString> gServers; // boxes -> connection string of the copied database
QString gServer;                 // KORVA_BENCH_SERVER

FiltroSaldoProduzir filtro() {
    FiltroSaldoProduzir f;
    f.codigoEmpresa = 1;
    f.dataInicial = DateTime::fromIso(QString::fromLatin1(kFirst));
    f.dataFinal = DateTime::fromIso(QString::fromLatin1(kLast));
    f.dataBase = DateTime::fromIso(QString::fromLatin1(kDataBase));
    return f;
}

// The balance statement as written, as the engine sends it, blocks off.
QByteArray translatedStatement(dialect::Target target = dialect::Target::SQLite) {
    return bench::balanceStatement(target);
}

// The demo database of `boxes` boxes on the server, copied once from the
// embedded one and analysed; kept for later runs.
QString serverDatabase(int boxes) {
    const QString name = QStringLiteral("korva_bench_%1").arg(boxes);
    QString target = gServer + QStringLiteral(" dbname=") + name;
    auto admin = schema::postgres::connectServer(gServer);
    auto found = schema::postgres::query(admin.get(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"),
                                         {name.toUtf8()});
    if (PQntuples(found.get()) == 0) {
        const QString building = name + QStringLiteral("_building");
        schema::postgres::exec(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
        schema::postgres::exec(admin.get(), QStringLiteral("CREATE DATABASE %1").arg(building));
        const QString buildingTarget = gServer + QStringLiteral(" dbname=") + building;
        schema::postgres::createServerDatabase(buildingTarget);
        schema::postgres::copyEmbeddedDatabase(gDirs.at(boxes), buildingTarget);
        schema::postgres::exec(schema::postgres::connectServer(buildingTarget).get(), QStringLiteral("ANALYZE"));
        schema::postgres::exec(admin.get(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    }
    return target;
}

// A psql script: the session's filter list as the engine makes it (empty),
// the statement prepared with the parameter types the driver sends (dates as
// timestamps, whole numbers as bigint) and executed with the core's values.
QByteArray psqlScript(const QByteArray& prefix) {
    QByteArray s = "SET client_min_messages = warning;\n"
                   "CREATE TEMP TABLE clausula_in (chave integer NOT NULL, numero numeric, data timestamp(0),"
                   " caracter varchar(4000));\n"
                   "CREATE INDEX ON pg_temp.clausula_in (chave, numero);\n";
    s += "PREPARE saldo (timestamp, bigint, bigint, timestamp, timestamp, bigint) AS " +
         translatedStatement(dialect::Target::PostgreSQL) + ";\n";
    s += prefix + "EXECUTE saldo ('" + QByteArray(kDataBase) + "', 0, 0, '" + kFirst + "', '" + kLast + "', 1);\n";
    return s;
}

QByteArray runPsql(const QString& target, const QByteArray& script) {
    QProcess shell;
    shell.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), target});
    if (!shell.waitForStarted()) throw Exception(QStringLiteral("cannot start psql"));
    shell.write(script);
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    if (shell.exitCode() != 0) throw Exception(QString::fromUtf8(shell.readAllStandardError()));
    return shell.readAllStandardOutput();
}

// A script for the sqlite3 shell: the six files attached, the connection's
// private filter list as the engine makes it (empty), the parameters bound
// with the kinds the core binds (dates as text, flags and company as reals).
QByteArray shellScript(const QString& dir, const QByteArray& prefix) {
    QByteArray s;
    for (const bench::SchemaFile& f : bench::schemaFiles(dir))
        s += "ATTACH DATABASE '" + f.path.toUtf8() + "' AS " + f.schema.toUtf8() + ";\n";
    s += "CREATE TEMP TABLE clausula_in_linha (chave INTEGER NOT NULL, numero REAL, data TEXT, caracter TEXT) STRICT;\n"
         "CREATE INDEX temp.clausula_in_linha_chave ON clausula_in_linha (chave, numero);\n"
         "CREATE TEMP VIEW clausula_in (chave, numero, data, caracter) AS"
         " SELECT chave, numero, data, caracter FROM clausula_in_linha;\n";
    s += QByteArray(".parameter set ?1 \"'") + kDataBase + "'\"\n";
    s += ".parameter set ?2 0.0\n.parameter set ?3 0.0\n";
    s += QByteArray(".parameter set ?4 \"'") + kFirst + "'\"\n";
    s += QByteArray(".parameter set ?5 \"'") + kLast + "'\"\n";
    s += ".parameter set ?6 1.0\n";
    s += prefix + translatedStatement() + ";\n";
    return s;
}

QByteArray runShell(const QByteArray& script) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral(":memory:")});
    if (!shell.waitForStarted()) throw Exception(QStringLiteral("cannot start sqlite3"));
    shell.write(script);
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    if (shell.exitCode() != 0) throw Exception(QString::fromUtf8(shell.readAllStandardError()));
    return shell.readAllStandardOutput();
}

void runCore(benchmark::State& state, const StringList& params) {
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("ORACLE"));
    database.setParams(params);
    database.open();
    struct SemAvisos final : AvisosSaldoProduzir {
        void avisa(TipoAviso, const QString&) override {}
    } avisos;
    std::int64_t rows = 0;
    for (auto _ : state) {
        RelatorioSaldoProduzir relatorio(avisos);
        relatorio.executa(filtro());
        db::Query& q = relatorio.Q_RelatorioSaldoProduzir;
        const int columns = q.fieldCount();
        double soma = 0;
        for (; !q.eof(); q.next(), ++rows) {
            for (int c = 0; c < columns; ++c) {
                const db::Field f = q.field(c);
                if (f.isNull()) continue;
                switch (f.kind()) {
                case db::FieldKind::Integer:
                case db::FieldKind::Float: soma += f.asFloat(); break;
                case db::FieldKind::DateTime: soma += f.asDateTime().days(); break;
                default: soma += static_cast<double>(f.asString().size()); break;
                }
            }
        }
        benchmark::DoNotOptimize(soma);
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// Every measurement runs on the 100,000- and 1,000,000-box databases, once per
// repetition; shell timings are reported by the shell itself (manual time).
benchmark::internal::Benchmark* perDatabaseSize(benchmark::internal::Benchmark* b, bool manualTime) {
    b->Arg(100000)->Arg(1000000)->ArgName("boxes")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);
    b->ReportAggregatesOnly(true);
    return manualTime ? b->UseManualTime() : b;
}

void R201Core(benchmark::State& state) {
    StringList params;
    params.append(QStringLiteral("PATH=") + gDirs.at(static_cast<int>(state.range(0))));
    params.append(QStringLiteral("USER NAME=bench"));
    runCore(state, params);
}
const auto* const kR201CoreRegistered = perDatabaseSize(benchmark::RegisterBenchmark("R201Core", R201Core), false);

// The shell's own timer around the statement alone; rows go to /dev/null.
void SqliteShell(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    const QByteArray script = shellScript(gDirs.at(boxes), ".output /dev/null\n.timer on\n");
    static const QRegularExpression timer(QStringLiteral(R"(Run Time: real ([0-9.]+))"));
    for (auto _ : state) {
        const QString out = QString::fromUtf8(runShell(script));
        double seconds = 0;
        for (auto it = timer.globalMatch(out); it.hasNext();) seconds = it.next().captured(1).toDouble();
        state.SetIterationTime(seconds); // the last timed statement is the balance statement
    }
}
const auto* const kSqliteShellRegistered =
    perDatabaseSize(benchmark::RegisterBenchmark("SqliteShell", SqliteShell), true);

void R201CoreServer(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    if (!gServers.count(boxes)) return state.SkipWithError("no server (KORVA_BENCH_SERVER)");
    runCore(state, StringList({QStringLiteral("SERVER NAME=") + gServers.at(boxes)}));
}
const auto* const kR201CoreServerRegistered =
    perDatabaseSize(benchmark::RegisterBenchmark("R201CoreServer", R201CoreServer), false);

// psql's own timer around EXECUTE alone; rows go to /dev/null.
void PsqlShell(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    if (!gServers.count(boxes)) return state.SkipWithError("no server (KORVA_BENCH_SERVER)");
    const QByteArray script = psqlScript("\\o /dev/null\n\\timing on\n");
    static const QRegularExpression timer(QStringLiteral(R"(Time: ([0-9.]+) ms)"));
    for (auto _ : state) {
        const QString out = QString::fromUtf8(runPsql(gServers.at(boxes), script));
        double ms = 0;
        for (auto it = timer.globalMatch(out); it.hasNext();) ms = it.next().captured(1).toDouble();
        state.SetIterationTime(ms / 1000.0); // the last timed statement is EXECUTE
    }
}
const auto* const kPsqlShellRegistered = perDatabaseSize(benchmark::RegisterBenchmark("PsqlShell", PsqlShell), true);

// Console output as usual, plus each measurement's median kept for the
// ratios, by "Name/boxes:N".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> median;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    schema::useHostProfiles();
    gServer = qEnvironmentVariable("KORVA_BENCH_SERVER").trimmed();
    try {
        for (int boxes : {100000, 1000000}) gDirs[boxes] = bench::demoDatabaseDir(boxes);
        if (!gServer.isEmpty()) {
            for (int boxes : {100000, 1000000}) gServers[boxes] = serverDatabase(boxes);
            std::printf("Query plan of the balance statement on the server (%s boxes):\n", "1,000,000");
            std::printf("%s\n", runPsql(gServers.at(1000000), psqlScript("EXPLAIN (ANALYZE, BUFFERS) ")).constData());
        }
        std::printf("Query plan of the balance statement (sqlite3 %s):\n", runShell(".version\n").left(16).constData());
        std::printf("%s\n", runShell(shellScript(gDirs.at(100000), ".eqp off\nEXPLAIN QUERY PLAN ")).constData());
        std::fflush(stdout);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* boxes : {"100000", "1000000"}) {
        auto ratio = [&](const char* core, const char* shell) -> QString {
            const auto c = reporter.median.find(std::string(core) + "/boxes:" + boxes);
            const auto s = reporter.median.find(std::string(shell) + "/boxes:" + boxes);
            if (c == reporter.median.end() || s == reporter.median.end() || s->second <= 0) return QStringLiteral("-");
            return QStringLiteral("%1 (%2 / %3 ms)")
                .arg(QString::number(c->second / s->second, 'f', 2), QString::number(c->second, 'f', 0),
                     QString::number(s->second, 'f', 0));
        };
        std::printf("%s boxes: R201 / bare statement, medians of %d runs = %s embedded (sqlite3), %s server (psql)\n",
                    boxes, kRuns, qPrintable(ratio("R201Core", "SqliteShell")),
                    qPrintable(ratio("R201CoreServer", "PsqlShell")));
    }
    benchmark::Shutdown();
    return 0;
}
