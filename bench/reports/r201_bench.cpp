// Report R201 against the database's own time for its statement: the core
// (filter lists, blocks switched, parameters bound, query opened) with every
// row and column read as the CSV output reads them, against the translated
// balance statement with the same parameters run by the sqlite3 shell on the
// same files. Both optional blocks off, no product or SIF list. Company 1,
// period 2024-03-30 to 2024-06-28, base date 2024-06-28 (the demo's anchor).
#include "demo_database_dir.h"

#include "library/blocos_sql.h"
#include "platform/db/database.h"
#include "platform/db/sqlite/sqlite_translation.h"
#include "platform/exception.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"
#include "reports/saldo_produzir/core/statements.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace korva;

namespace {

const char* const kDataBase = "2024-06-28 00:00:00";
const char* const kFirst = "2024-03-30 00:00:00";
const char* const kLast = "2024-06-28 00:00:00";

std::map<int, QString> gDirs;

FiltroSaldoProduzir filtro() {
    FiltroSaldoProduzir f;
    f.codigoEmpresa = 1;
    f.dataInicial = DateTime::fromIso(QString::fromLatin1(kFirst));
    f.dataFinal = DateTime::fromIso(QString::fromLatin1(kLast));
    f.dataBase = DateTime::fromIso(QString::fromLatin1(kDataBase));
    return f;
}

// The balance statement as the engine sends it to SQLite, blocks off.
QByteArray translatedStatement() {
    const QString texto = alternaBlocosTexto(textoRelatorioSaldoProduzir().join(QStringLiteral("\r\n")) +
                                                 QStringLiteral("\r\n"),
                                             {QStringLiteral("TIPO_DOC"), QStringLiteral("NUMERO_DOC")}, false);
    return db::sqlite::translateForSqlite(texto).statements.front().sql;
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

void R201Core(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    StringList params;
    params.append(QStringLiteral("PATH=") + gDirs.at(boxes));
    params.append(QStringLiteral("USER NAME=bench"));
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
                case db::FieldKind::Integer: case db::FieldKind::Float: soma += f.asFloat(); break;
                case db::FieldKind::DateTime: soma += f.asDateTime().days(); break;
                default: soma += static_cast<double>(f.asString().size()); break;
                }
            }
        }
        benchmark::DoNotOptimize(soma);
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(R201Core)->Arg(100000)->Arg(1000000)->ArgName("boxes")->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(SqliteShell)->Arg(100000)->Arg(1000000)->ArgName("boxes")->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        for (int boxes : {100000, 1000000}) gDirs[boxes] = bench::demoDatabaseDir(boxes);
        std::printf("Query plan of the balance statement (sqlite3 %s):\n",
                    runShell(".version\n").left(16).constData());
        std::printf("%s\n", runShell(shellScript(gDirs.at(100000), ".eqp off\nEXPLAIN QUERY PLAN ")).constData());
        std::fflush(stdout);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
