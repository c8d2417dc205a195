// The demo database: the same seed gives the same rows, and the rows show
// every case report R201 distinguishes.
#include "host_fixture.h"
#include "module_statement.h"

#include "schema/demo/demo_database.h"
#include "platform/exception.h"

#include <QCryptographicHash>
#include <QImage>

#include <gmock/gmock.h>

namespace korva::schema::test {
namespace {

// Hashes every box row in id order, so the digest depends only on the contents. Nulls are written
// as "<null>" so they differ from empty text. A '|' follows each value and a newline each row, so
// moving a value to the neighbouring column changes the digest.
QByteArray boxesChecksum(HostConnection& c) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantList& row :
         c.rows(QStringLiteral("SELECT * FROM korva_pcp.lote_entrada ORDER BY id_lote_entrada"))) {
        for (const QVariant& v : row)
            hash.addData((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '|');
        hash.addData("\n");
    }
    return hash.result().toHex();
}

// make() builds a database in its own file under temp and returns its summary counts with its box
// digest. Seed 7 twice must agree on both, and seed 8 must give different boxes.
TEST(DemoDatabaseTest, SameSeedGivesTheSameDatabaseAnotherSeedAnother) {
    QTemporaryDir temp;
    const auto make = [&](const QString& name, std::uint64_t seed) {
        // The options give the number of boxes, the seed and the user. The fourth member is left
        // empty.
        DemoSummary summary = createDemoDatabase(temp.filePath(name), {3000, seed, QStringLiteral("demo"), {}});
        HostConnection c(temp.filePath(name), QStringLiteral("demo"));
        return std::make_pair(summary.counts, boxesChecksum(c));
    };
    const auto first = make(QStringLiteral("a"), 7);
    const auto again = make(QStringLiteral("b"), 7);
    const auto other = make(QStringLiteral("c"), 8);

    EXPECT_EQ(first.first, again.first);
    EXPECT_EQ(first.second, again.second);
    EXPECT_NE(first.second, other.second);
    // summary.counts is a sequence of (name, count) pairs, and the "boxes" entry must exist before
    // its count is read.
    const auto boxes = std::find_if(first.first.begin(), first.first.end(),
                                    [](const auto& line) { return line.first == QLatin1String("boxes"); });
    ASSERT_NE(boxes, first.first.end());
    EXPECT_EQ(boxes->second, 3000) << "exactly the boxes asked for";
}

// An empty user name makes createDemoDatabase throw korva::Exception. No file may then exist at
// the path.
TEST(DemoDatabaseTest, RefusesToRunWithoutAUser) {
    QTemporaryDir temp;
    EXPECT_THROW(createDemoDatabase(temp.filePath(QStringLiteral("d")), {100, 1, QString(), {}}), korva::Exception);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("d"))));
}

// One default-sized demo database shared by the case checks.
class DemoCasesTest : public ::testing::Test {
protected:
    // The 5000-box database with seed 1 is built once for the whole suite. temp_ is a static
    // pointer so the directory lasts until TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        temp_ = new QTemporaryDir;
        createDemoDatabase(dir(), {5000, 1, QStringLiteral("demo"), {}});
    }
    static void TearDownTestSuite() { delete temp_; }
    static QString dir() { return temp_->filePath(QStringLiteral("demo")); }
    static QTemporaryDir* temp_;
};
// Null until SetUpTestSuite runs.
QTemporaryDir* DemoCasesTest::temp_ = nullptr;

// Each query counts the rows of one case, and every count must be above zero. The anchor equals
// the end date given to balanceValues in the balance test below. "orders of every company" yields
// the comparison itself: 1 when exactly three distinct companies have orders, 0 otherwise, which
// then fails EXPECT_GT.
TEST_F(DemoCasesTest, EveryCaseOfTheReportIsPresent) {
    HostConnection c(dir(), QStringLiteral("demo"));
    const QString anchor = QStringLiteral("'2024-06-28 00:00:00'");
    const struct {
        const char* name;
        QString sql;
    } cases[] = {
        {"company with a logo", "SELECT count(*) FROM korva_fis.empresa WHERE logotipo IS NOT NULL"},
        {"company without a logo", "SELECT count(*) FROM korva_fis.empresa WHERE logotipo IS NULL"},
        {"beef products", "SELECT count(*) FROM korva_ven.produto WHERE descricao LIKE '%bovin%'"},
        {"pork products", "SELECT count(*) FROM korva_ven.produto WHERE descricao LIKE '%suín%'"},
        {"supplier with SIF and authority",
         "SELECT count(*) FROM korva_mat.fornecedor WHERE sif IS NOT NULL AND orgao_sanitario IS NOT NULL"},
        {"supplier with SIF, no authority",
         "SELECT count(*) FROM korva_mat.fornecedor WHERE sif IS NOT NULL AND orgao_sanitario IS NULL"},
        {"supplier without SIF", "SELECT count(*) FROM korva_mat.fornecedor WHERE sif IS NULL"},
        {"order whose entity has no supplier row",
         "SELECT count(*) FROM korva_ven.recepcao_produto r WHERE NOT EXISTS"
         " (SELECT 1 FROM korva_mat.fornecedor f WHERE f.id_entidade = r.id_entidade)"},
        {"order from a livestock producer",
         "SELECT count(*) FROM korva_ven.recepcao_produto r JOIN korva_pec.pecuarista p USING (id_pecuarista)"
         " JOIN korva_ven.entidade e ON e.id_entidade = p.id_entidade"},
        {"order without producer", "SELECT count(*) FROM korva_ven.recepcao_produto WHERE id_pecuarista IS NULL"},
        {"order with certificate NF", "SELECT count(*) FROM korva_ven.recepcao_produto WHERE tipo_certificado = 'NF'"},
        {"order with certificate CSN",
         "SELECT count(*) FROM korva_ven.recepcao_produto WHERE tipo_certificado = 'CSN'"},
        {"order with certificate GT", "SELECT count(*) FROM korva_ven.recepcao_produto WHERE tipo_certificado = 'GT'"},
        {"order with certificate DCPOA",
         "SELECT count(*) FROM korva_ven.recepcao_produto WHERE tipo_certificado = 'DCPOA'"},
        {"order without certificate type",
         "SELECT count(*) FROM korva_ven.recepcao_produto WHERE tipo_certificado IS NULL"},
        {"order with traceability",
         "SELECT count(*) FROM korva_ven.recepcao_produto WHERE utiliza_rastreabilidade_abate = 1"},
        {"order with traceability 0",
         "SELECT count(*) FROM korva_ven.recepcao_produto WHERE utiliza_rastreabilidade_abate = 0"},
        {"order with traceability empty",
         "SELECT count(*) FROM korva_ven.recepcao_produto WHERE utiliza_rastreabilidade_abate IS NULL"},
        {"orders of every company", "SELECT count(DISTINCT codigo_empresa) = 3 FROM korva_ven.recepcao_produto"},
        {"tracked item with own SIF", "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE sif IS NOT NULL"},
        {"tracked item without own SIF", "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE sif IS NULL"},
        {"tracked item with type and document",
         "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE tipo IS NOT NULL AND documento IS NOT NULL"},
        {"tracked item with type only",
         "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE tipo IS NOT NULL AND documento IS NULL"},
        {"tracked item with document only",
         "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE tipo IS NULL AND documento IS NOT NULL"},
        {"tracked item with slaughter date",
         "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE data_abate IS NOT NULL"},
        {"tracked item ignored", "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE ignorar_recepcao = 1"},
        {"tracked item with empty ignore flag",
         "SELECT count(*) FROM korva_pcp.recepcao_item_rastreado WHERE ignorar_recepcao IS NULL"},
        {"box received", "SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_item_recepcao_produto IS NOT NULL"},
        {"box produced from a tracked item",
         "SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_item_recepcao_produto IS NULL"
         " AND id_item_lote_devolucao IS NULL AND id_rastreio_origem IS NOT NULL"},
        {"box produced after the anchor date",
         "SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_item_recepcao_produto IS NULL"
         " AND id_item_lote_devolucao IS NULL AND data_etiqueta > " +
             anchor},
        {"box of a return", "SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_item_lote_devolucao IS NOT NULL"},
        {"box shipped directly by the anchor date",
         "SELECT count(*) FROM korva_pcp.lote_entrada WHERE expedido = 1 AND id_requisicao_produto_item IS NULL"
         " AND id_item_recepcao_produto IS NOT NULL AND data_movimentacao_saida <= " +
             anchor},
        {"box shipped directly after the anchor date",
         "SELECT count(*) FROM korva_pcp.lote_entrada WHERE expedido = 1 AND id_requisicao_produto_item IS NULL"
         " AND id_item_recepcao_produto IS NOT NULL AND data_movimentacao_saida > " +
             anchor},
        {"box sent to production by requisition",
         "SELECT count(*) FROM korva_pcp.lote_entrada WHERE expedido = 1 AND id_requisicao_produto_item IS NOT NULL"},
        {"exact duplicate boxes",
         "SELECT count(*) FROM (SELECT 1 FROM korva_pcp.lote_entrada GROUP BY sequencial_produto, numero_caixa, peso,"
         " id_rastreio_origem, id_item_recepcao_produto, expedido, id_requisicao_produto_item, data_movimentacao_saida,"
         " data_impressa HAVING count(*) > 1)"},
        {"tracked item without slaughter date, boxes of two printed dates",
         "SELECT count(*) FROM (SELECT l.id_rastreio_origem FROM korva_pcp.lote_entrada l"
         " JOIN korva_pcp.recepcao_item_rastreado ri ON ri.id_recepcao_item_rastreado = l.id_rastreio_origem"
         " WHERE ri.data_abate IS NULL AND l.id_item_recepcao_produto IS NOT NULL"
         " GROUP BY l.id_rastreio_origem HAVING count(DISTINCT l.data_impressa) > 1)"},
    };
    // The failure message names the case whose count was zero.
    for (const auto& t : cases) EXPECT_GT(c.scalar(t.sql).toLongLong(), 0) << t.name;
}

// The connection uses "DEMO" while the database was created for "demo", which relies on user names
// comparing without case. The stored logo must decode as a BMP image.
TEST_F(DemoCasesTest, CompaniesLogoAndGrantsAndPeriod) {
    HostConnection c(dir(), QStringLiteral("DEMO"));
    QImage logo;
    EXPECT_TRUE(logo.loadFromData(
        c.scalar(QStringLiteral("SELECT logotipo FROM korva_fis.empresa WHERE logotipo IS NOT NULL")).toByteArray(),
        "BMP"));
    EXPECT_FALSE(logo.isNull());

    // The company selector lists the three demo companies for the demo user and none for "outro",
    // who has no grants.
    const ModuleStatement companies = companySelector();
    EXPECT_EQ(c.rows(companies.sql()).size(), 3) << "every demo company is granted to the user";
    HostConnection stranger(dir(), QStringLiteral("outro"));
    EXPECT_TRUE(stranger.rows(companies.sql()).isEmpty());

    // Dates are stored as "yyyy-MM-dd HH:mm:ss" text, so comparing strings compares dates. The
    // first and last reception must fall within 2024-03-30 to 2024-06-28, with more than 80 days
    // between them. left(10) keeps the date part for QDate.
    const QVariantList span =
        c.rows(QStringLiteral("SELECT min(data_recepcao), max(data_recepcao) FROM korva_ven.recepcao_produto")).first();
    EXPECT_GE(span[0].toString(), QStringLiteral("2024-03-30 00:00:00"));
    EXPECT_LE(span[1].toString(), QStringLiteral("2024-06-28 00:00:00"));
    EXPECT_GT(QDate::fromString(span[0].toString().left(10), Qt::ISODate)
                  .daysTo(QDate::fromString(span[1].toString().left(10), Qt::ISODate)),
              80);
}

// The translated balance statement runs over 2024-03-01 to 2024-06-28. Each comparison adds 1 or
// 0. The test counts rows where column 12 is positive, column 12 is negative, column 9 is
// positive, and column 2 is null, and every count must be non-zero.
TEST_F(DemoCasesTest, BalanceStatementShowsPositiveAndNegativeBalances) {
    HostConnection c(dir(), QStringLiteral("demo"));
    const ModuleStatement balance = balanceStatement(false);
    const QList<QVariantList> rows = c.rows(
        balance.sql(), balance.values(balanceValues(QStringLiteral("2024-03-01"), QStringLiteral("2024-06-28"))));
    ASSERT_FALSE(rows.isEmpty());
    int positive = 0, negative = 0, shipped = 0, withoutSif = 0;
    for (const QVariantList& row : rows) {
        positive += row[12].toDouble() > 0;
        negative += row[12].toDouble() < 0;
        shipped += row[9].toDouble() > 0;
        withoutSif += row[2].isNull();
    }
    EXPECT_GT(positive, 0);
    EXPECT_GT(negative, 0);
    EXPECT_GT(shipped, 0);
    EXPECT_GT(withoutSif, 0);
}

} // namespace
} // namespace korva::schema::test
