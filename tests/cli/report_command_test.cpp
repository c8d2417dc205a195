// The batch tool run as a separate program on a small demo database, as a
// script or a scheduler would run it.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct ProgramRun {
    int status = -1;
    QByteArray out;
    QString err;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess p;
    // The C locale: "." for decimals and "," for thousands, whatever the machine says.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

ProgramRun r201(const QStringList& arguments) { return runProgram(QStringLiteral(R201_PROGRAM), arguments); }

// One demo database for the whole suite; granted to the user "planta".
class ReportCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        const ProgramRun made = r201({QStringLiteral("demo-db"), db(), QStringLiteral("--boxes"), QStringLiteral("3000"),
                               QStringLiteral("--user"), QStringLiteral("planta")});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static QString db() { return dir_->path() + QStringLiteral("/demo"); }

    static QStringList base(const QString& format, const QString& output) {
        return {QStringLiteral("--db"), db(), QStringLiteral("--user"), QStringLiteral("planta"),
                QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("2024-03-30"),
                QStringLiteral("--to"), QStringLiteral("2024-06-28"), QStringLiteral("--base-date"),
                QStringLiteral("2024-06-28"), QStringLiteral("--format"), format, QStringLiteral("--output"), output};
    }

    static std::unique_ptr<QTemporaryDir> dir_;
};

std::unique_ptr<QTemporaryDir> ReportCommand::dir_;

QList<QStringList> csvRows(const QByteArray& csv) {
    QList<QStringList> rows;
    for (const QByteArray& line : csv.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty()) rows << text.split(u',');
    }
    return rows;
}

} // namespace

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
        EXPECT_NEAR(r[12].toDouble(), r[10].toDouble() - r[11].toDouble() - r[9].toDouble(), 1e-9);
        EXPECT_TRUE(QDate::fromString(r[7], Qt::ISODate).isValid()) << r[7].toStdString();
        EXPECT_LE(r[12].section(u'.', 1).size(), 3) << "weights keep three decimals: " << r[12].toStdString();
        negative = negative || r[12].startsWith(u'-');
    }
    EXPECT_TRUE(negative) << "the demo shows a negative balance";
}

TEST_F(ReportCommand, JsonCarriesTheSameRows) {
    const ProgramRun csv = r201(base(QStringLiteral("csv"), QStringLiteral("-")));
    const ProgramRun json = r201(base(QStringLiteral("json"), QStringLiteral("-")));
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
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
        {"unknown document type", {"--doc-type", "XX"}, "--doc-type must be one of"},
        {"missing directory", {"--db", "/no/such/dir"}, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = base(QStringLiteral("csv"), QStringLiteral("-"));
        for (qsizetype i = 0; i + 1 < c.changes.size(); i += 2) {
            const qsizetype at = args.indexOf(c.changes[i]);
            if (at >= 0) args[at + 1] = c.changes[i + 1];
            else args << c.changes[i] << c.changes[i + 1];
        }
        const ProgramRun run = r201(args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(ReportCommand, AnInvalidProductLineIsReportedAndSkipped) {
    QStringList args = base(QStringLiteral("csv"), QStringLiteral("-"));
    args << QStringLiteral("--products") << QStringLiteral("1001,abc");
    const ProgramRun run = r201(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Campo Inválido: abc")));
    for (const QStringList& r : csvRows(run.out).mid(1)) EXPECT_EQ(r[0], QStringLiteral("1001"));
}

TEST_F(ReportCommand, PdfCarriesHeadingsUserAndTotalsOfTheRows) {
    QTemporaryDir out;
    const QString pdf = out.path() + QStringLiteral("/r201.pdf");
    QStringList args = base(QStringLiteral("pdf"), pdf);
    args << QStringLiteral("--subtotals");
    const ProgramRun run = r201(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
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
    const QString total = QLocale(QLocale::English, QLocale::UnitedStates).toString(recebido, 'f', 3);
    EXPECT_TRUE(page.contains(total)) << "total " << total.toStdString();
}
