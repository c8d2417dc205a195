// The report's statements find every table and column they name, and the
// balance statement reaches boxes through indexes rather than by scanning.
#include "host_fixture.h"
#include "report_statements.h"

#include <gmock/gmock.h>

namespace korva::schema::test {
namespace {

using ReportStatementsTest = HostDatabaseTest;

TEST_F(ReportStatementsTest, EveryStatementOfTheReportCompilesAgainstTheSchema) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    for (const QString* sql : {&kBalanceStatement, &kReceivingOrderCheck, &kReceivingOrderSearch, &kCompanySelector})
        EXPECT_NO_THROW(sqlite::prepare(c.db(), *sql)) << sql->simplified().left(80).toStdString();
}

TEST_F(ReportStatementsTest, BalanceStatementSearchesBoxesByIndexNeverScansThem) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    QStringList plan;
    for (const QVariantList& row :
         c.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + kBalanceStatement,
                {QStringLiteral("2024-06-28 00:00:00"), 0, 0, QStringLiteral("2024-04-01 00:00:00"),
                 QStringLiteral("2024-06-28 00:00:00"), 1}))
        plan << row.value(3).toString();
    const QString text = plan.join(u'\n');
    for (const char* alias : {"l", "ll", "lr", "r", "irp", "ri"})
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN %1").arg(QLatin1String(alias)))) << alias << "\n"
                                                                                         << text.toStdString();
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("recepcao_produto_empresa_data"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("lote_entrada_item_recepcao"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("COVERING INDEX lote_entrada_rastreio_origem"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("COVERING INDEX lote_entrada_rastreio_requisicao"));
}

} // namespace
} // namespace korva::schema::test
