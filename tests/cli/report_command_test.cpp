// The batch tool run as a separate program on a small demo database, as a
// script or a scheduler would run it.
#include "r201_program.h"

#include <QDate>
#include <QLocale>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

using namespace korva::test;

namespace {

// Every test in this file runs the tool with default process settings through this wrapper.
ProgramRun r201(const QStringList& arguments) { return runR201(arguments); }

// One copy of the demo database for the suite; granted to the user "planta".
class ReportCommand : public ::testing::Test {
protected:
    // Runs once for all ReportCommand tests: they share one database copy and must leave it
    // unchanged; the verbose test, which alters its database, makes its own copy instead.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        db_ = copyDemoDatabase(dir_->path());
    }
    // Resetting deletes the temporary directory along with the shared copy.
    static void TearDownTestSuite() { dir_.reset(); }
    static QString db() { return db_; }
    static QStringList base(const QString& format, const QString& output) {
        return reportArguments(db_, format, output);
    }

    // Static, so the directory outlives each test and lives until TearDownTestSuite.
    static std::unique_ptr<QTemporaryDir> dir_;
    static QString db_;
};

std::unique_ptr<QTemporaryDir> ReportCommand::dir_;
QString ReportCommand::db_;

// Trims each line (so a trailing CR goes too), skips blank lines and splits on every comma without
// quoting; row 0 is the header.
QList<QStringList> csvRows(const QByteArray& csv) {
    QList<QStringList> rows;
    for (const QByteArray& line : csv.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty()) rows << text.split(u',');
    }
    return rows;
}

// Makes the embedded database's supplier table again without its primary
// key, its rows kept, and gives one entity a second supplier row.
void dropSupplierKey(const QString& database) {
    sqlite3* raw = nullptr;
    // The database argument is a directory, and the supplier table lives in its korva_mat.sqlite
    // file.
    const QByteArray file = (database + QStringLiteral("/korva_mat.sqlite")).toUtf8();
    // No SQLITE_OPEN_CREATE, so a file that isn't there fails here instead of being created empty.
    ASSERT_EQ(sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(raw, sqlite3_close_v2);
    sqlite3_stmt* stmt = nullptr;
    // Fetches the table's own CREATE statement, which is then edited and run again.
    sqlite3_prepare_v2(db.get(), "select sql from sqlite_master where name = 'fornecedor'", -1, &stmt, nullptr);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(stmt, sqlite3_finalize);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    owned.reset(); // a statement still open would keep the table from being dropped
    // Exactly one " PRIMARY KEY" must appear, so the removal below changes only that one key.
    ASSERT_EQ(table.count(QStringLiteral(" PRIMARY KEY")), 1) << table.toStdString();
    table.remove(QStringLiteral(" PRIMARY KEY"));
    // In one transaction: rename the old table, create the keyless one from the edited statement,
    // copy every row, then copy the first row a second time. That extra copy would break the key,
    // which is why the new table has to exist first; it leaves one entity with two supplier rows.
    const QByteArray sql = QStringLiteral("begin; alter table fornecedor rename to antes; %1; insert into fornecedor "
                                          "select * from antes; insert into fornecedor select * from antes limit 1; "
                                          "drop table antes; commit")
                               .arg(table)
                               .toUtf8();
    ASSERT_EQ(sqlite3_exec(db.get(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db.get());
}

} // namespace

// Column indices follow the header: 7 DATA_PRODUCAO, 8 RECEBIDO, 9 EXPEDIDO, 10 PESO, 11
// PRODUZIDO, 12 APRODUZIR.
TEST_F(ReportCommand, CsvHasTheThirteenColumnsAndBalancesThatAddUp) {
    const ProgramRun run = r201(base(QStringLiteral("csv"), QStringLiteral("-")));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QList<QStringList> rows = csvRows(run.out);
    ASSERT_GT(rows.size(), 10);
    EXPECT_EQ(rows[0].join(u','),
              QStringLiteral("CODIGO_PRODUTO,DESCRICAO,SIF,ID_RECEPCAO_PRODUTO,ID_RECEPCAO_ITEM_RASTREADO,"
                             "TIPO_CERTIFICADO,CERTIFICADO_SANITARIO,DATA_PRODUCAO,RECEBIDO,EXPEDIDO,PESO,"
                             "PRODUZIDO,APRODUZIR"));
    bool negative = false;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        ASSERT_EQ(r.size(), 13) << r.join(u',').toStdString();
        EXPECT_EQ(r[8], r[10]) << "PESO repeats RECEBIDO";
        // The balance is PESO minus PRODUZIDO minus EXPEDIDO; for example 10.000 - 3.000 - 2.500
        // gives 4.500.
        EXPECT_NEAR(r[12].toDouble(), r[10].toDouble() - r[11].toDouble() - r[9].toDouble(), 1e-9);
        EXPECT_TRUE(QDate::fromString(r[7], Qt::ISODate).isValid()) << r[7].toStdString();
        // The part after the point, e.g. "500" in "4.500", has at most three digits; a value with
        // no point has an empty part and passes.
        EXPECT_LE(r[12].section(u'.', 1).size(), 3) << "weights keep three decimals: " << r[12].toStdString();
        negative = negative || r[12].startsWith(u'-');
    }
    // The demo data must hold at least one negative balance, so the sign of the output is checked
    // too.
    EXPECT_TRUE(negative) << "the demo shows a negative balance";
}

TEST_F(ReportCommand, JsonCarriesTheSameRows) {
    const ProgramRun csv = r201(base(QStringLiteral("csv"), QStringLiteral("-")));
    const ProgramRun json = r201(base(QStringLiteral("json"), QStringLiteral("-")));
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    // Each JSON object names the key "CODIGO_PRODUTO" once, so the count must equal the CSV's data
    // rows (its lines less the header).
    EXPECT_EQ(json.out.count("\"CODIGO_PRODUTO\""), csvRows(csv.out).size() - 1);
    EXPECT_TRUE(json.out.trimmed().startsWith('[') && json.out.trimmed().endsWith(']'));
}

TEST_F(ReportCommand, RefusalsEndWithAMessageAndANonZeroStatus) {
    struct Case {
        const char* name;
        QStringList changes; // option, value pairs replacing the base ones
        const char* message;
    } cases[] = {
        {"company not granted", {"--company", "2", "--user", "outro"}, "not available to user 'outro'"},
        {"no rows", {"--products", "999999"}, "Não há dados para a Impressão do Relatório! "},
        {"reversed period", {"--from", "2024-07-01"}, "A Data Inicial não pode ser maior que a Data Final"},
        {"bad date", {"--base-date", "28/06/2024"}, "is not a date of the form YYYY-MM-DD"},
        // Each date is refused by its option's name before anything runs.
        {"day not in February", {"--from", "2024-02-31"}, "--from: '2024-02-31' is not a calendar date"},
        {"day not in June", {"--to", "2024-06-31"}, "--to: '2024-06-31' is not a calendar date"},
        {"no leap day", {"--base-date", "2023-02-29"}, "--base-date: '2023-02-29' is not a calendar date"},
        {"digits left out", {"--from", "2024-3-1"}, "--from: '2024-3-1' is not a date of the form YYYY-MM-DD"},
        {"empty final date", {"--to", ""}, "--to: '' is not a date of the form YYYY-MM-DD"},
        {"unknown document type", {"--doc-type", "XX"}, "--doc-type: 'XX' is not one of NF, CSN, GT, DCPOA"},
        {"missing directory", {"--db", "/no/such/dir"}, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = base(QStringLiteral("csv"), QStringLiteral("-"));
        // Replaces the value of an option already in the base arguments, and appends any other
        // option (e.g. --products, --doc-type) as a new pair; an odd last item would be ignored.
        for (qsizetype i = 0; i + 1 < c.changes.size(); i += 2) {
            const qsizetype at = args.indexOf(c.changes[i]);
            if (at >= 0)
                args[at + 1] = c.changes[i + 1];
            else
                args << c.changes[i] << c.changes[i + 1];
        }
        const ProgramRun run = r201(args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // A refused run writes nothing to standard output, so no partial report can reach a
        // script.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(ReportCommand, ProductAndSifListsFilterTheRows) {
    QStringList args = base(QStringLiteral("csv"), QStringLiteral("-"));
    // The space after the comma checks that the list is read with blanks around its items.
    args << QStringLiteral("--products") << QStringLiteral("1001, 1002");
    const ProgramRun run = r201(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QList<QStringList> rows = csvRows(run.out).mid(1);
    ASSERT_FALSE(rows.isEmpty());
    for (const QStringList& r : rows)
        EXPECT_TRUE(r[0] == QLatin1String("1001") || r[0] == QLatin1String("1002")) << r[0].toStdString();
}

// An order's rows and no other; an order the company does not have is said
// so, and leaves nothing to report.
TEST_F(ReportCommand, TheReceivingOrderKeepsItsOwnRows) {
    const ProgramRun todas = r201(base(QStringLiteral("csv"), QStringLiteral("-")));
    ASSERT_EQ(todas.status, 0) << todas.err.toStdString();
    const QList<QStringList> linhas = csvRows(todas.out).mid(1);
    ASSERT_FALSE(linhas.isEmpty());
    // Column 3 is ID_RECEPCAO_PRODUTO; the last row's order is taken so the test needs no fixed
    // number from the demo.
    const QString ordem = linhas.last()[3];
    QList<QStringList> daOrdem;
    for (const QStringList& r : linhas)
        if (r[3] == ordem) daOrdem << r;
    // The demo must have rows of other orders, or the filter could not be shown to narrow
    // anything.
    ASSERT_LT(daOrdem.size(), linhas.size());

    QStringList args = base(QStringLiteral("csv"), QStringLiteral("-"));
    args << QStringLiteral("--receiving-order") << ordem;
    const ProgramRun filtrada = r201(args);
    ASSERT_EQ(filtrada.status, 0) << filtrada.err.toStdString();
    // The filtered run must give exactly those rows, in the same order.
    EXPECT_EQ(csvRows(filtrada.out).mid(1), daOrdem);

    // The order value was appended last, so this replaces only the order and keeps the rest of the
    // run.
    args.last() = QStringLiteral("999999");
    const ProgramRun outra = r201(args);
    // A specific status 3, not just any non-zero one, marks an unknown order.
    EXPECT_EQ(outra.status, 3);
    EXPECT_TRUE(outra.err.contains(QStringLiteral("Recepção não cadastrada ou não pertence a Empresa da Ordem de "
                                                  "Produção!")))
        << outra.err.toStdString();
    EXPECT_TRUE(outra.out.isEmpty());
}

TEST_F(ReportCommand, PdfCarriesHeadingsUserAndTotalsOfTheRows) {
    // Streamed to standard output: a PDF needs no file name.
    QStringList args = base(QStringLiteral("pdf"), QStringLiteral("-"));
    args << QStringLiteral("--subtotals");
    const ProgramRun run = r201(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_TRUE(run.out.startsWith("%PDF-"));
    QTemporaryDir out;
    const QString pdf = out.path() + QStringLiteral("/r201.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(run.out);
    file.close();
    const ProgramRun text =
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.status, 0);
    const QString page = QString::fromUtf8(text.out);
    EXPECT_TRUE(page.contains(QStringLiteral("Rastreabilidade - Saldo a Produzir")));
    EXPECT_TRUE(page.contains(QStringLiteral("Usuário: planta")));
    EXPECT_TRUE(page.contains(QStringLiteral("30/03/2024 à 28/06/2024")));
    EXPECT_TRUE(page.contains(QStringLiteral("VELTRANO Software")));

    // The grand total of "Recebido" is the sum of the rows.
    const ProgramRun csv = r201(base(QStringLiteral("csv"), QStringLiteral("-")));
    double recebido = 0;
    for (const QStringList& r : csvRows(csv.out).mid(1)) recebido += r[8].toDouble();
    // Formatted with US grouping and three decimals, e.g. 12345.6 becomes "12,345.600", which is
    // the form the check expects to find on the page.
    const QString total = QLocale(QLocale::English, QLocale::UnitedStates).toString(recebido, 'f', 3);
    EXPECT_TRUE(page.contains(total)) << "total " << total.toStdString();

    // However the format is spelled, the run lays out pages (the program
    // starts without fonts only for formats of rows).
    QStringList spelled = base(QStringLiteral("pdf"), QStringLiteral("-"));
    // Removes "--format" and its value, so the only format given is the "=" form with its name in
    // capitals.
    spelled.remove(spelled.indexOf(QStringLiteral("--format")), 2);
    spelled << QStringLiteral("--format=PDF");
    const ProgramRun upper = r201(spelled);
    EXPECT_EQ(upper.status, 0) << upper.err.toStdString();
    EXPECT_TRUE(upper.out.startsWith("%PDF-"));
}

// --verbose says once, for the run's connection, that the report's statement
// runs as written where the database lacks a key its faster equivalent rests
// on; without the option, or with every key there, nothing is said.
TEST(ReportCommandVerbose, SaysOnceThatTheStatementRunsAsWrittenWhereAKeyIsMissing) {
    const QTemporaryDir dir;
    const QString db = copyDemoDatabase(dir.path());
    const QStringList args = reportArguments(db, QStringLiteral("csv"), QStringLiteral("-"));
    const QString said = QStringLiteral("Statement equivalents are off");

    const ProgramRun intact = r201(QStringList(args) << QStringLiteral("--verbose"));
    ASSERT_EQ(intact.status, 0) << intact.err.toStdString();
    EXPECT_FALSE(intact.err.contains(said)) << intact.err.toStdString();

    // After this the supplier table holds a duplicate entity row that no unique key forbids.
    dropSupplierKey(db);
    const ProgramRun plain = r201(args);
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_FALSE(plain.err.contains(said)) << plain.err.toStdString();

    const ProgramRun verbose = r201(QStringList(args) << QStringLiteral("--verbose"));
    ASSERT_EQ(verbose.status, 0) << verbose.err.toStdString();
    // Counted, not just found: the message must appear once per connection, not once per
    // statement.
    EXPECT_EQ(verbose.err.count(said), 1) << verbose.err.toStdString();
    EXPECT_TRUE(verbose.err.contains(QStringLiteral("r201: Statement equivalents are off on this connection: the "
                                                    "database declares no unique key on korva_mat.fornecedor "
                                                    "(id_entidade)\n")))
        << verbose.err.toStdString();
    // Both runs are on the altered database, so only the option differs between them.
    EXPECT_EQ(verbose.out, plain.out) << "the option changes what is said, not the report";
}
