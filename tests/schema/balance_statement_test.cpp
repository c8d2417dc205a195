// The balance statement, translated as the engine translates it, reaches
// boxes through indexes rather than by scanning.
#include "host_fixture.h"
#include "module_statement.h"

#include <gmock/gmock.h>

namespace korva::schema::test {
namespace {

using ReportStatementsTest = HostDatabaseTest;

// The plan is asked for with the same bound values a real run would use, so the planner chooses as
// it would for the report. Column 3 of each EXPLAIN QUERY PLAN row holds the step's detail text.
TEST_F(ReportStatementsTest, BalanceStatementSearchesBoxesByIndexNeverScansThem) {
    HostConnection c(dir(), QStringLiteral("ANA"));
    const ModuleStatement balance = balanceStatement(false);
    const QVariantList values =
        balance.values(balanceValues(QStringLiteral("2024-04-01"), QStringLiteral("2024-06-28")));
    QStringList plan;
    for (const QVariantList& row : c.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + balance.sql(), values))
        plan << row.value(3).toString();
    const QString text = plan.join(u'\n');
    // For each table alias of the statement, no plan line may read exactly "SCAN" followed by that
    // alias. On failure the message shows the alias and the whole plan.
    for (const char* alias : {"l", "ll", "lr", "r", "irp", "ri"})
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN %1").arg(QLatin1String(alias)))) << alias << "\n"
                                                                                         << text.toStdString();
    // The plan must name these four indexes, and the two traceability indexes must be used as
    // covering indexes.
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("recepcao_produto_empresa_data"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("lote_entrada_item_recepcao"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("COVERING INDEX lote_entrada_rastreio_origem"));
    EXPECT_THAT(text.toStdString(), ::testing::HasSubstr("COVERING INDEX lote_entrada_rastreio_requisicao"));
}

} // namespace
} // namespace korva::schema::test
