/*
 * Runs the balance report for the tests and turns each row of its query into one readable line, so
 * that runs can be compared as string lists. linhasDoRelatorio runs a fresh report object on a
 * named connection, and linhasComoEscrito does the same while a StatementShapes::AsWritten object
 * is alive. SaldoProduzirTest seeds a host database in its constructor. Its roda waits for the
 * standby's replay, takes the as-written lines, runs the report under test and expects the same
 * rows in any order.
 */
#include "saldo_produzir_run.h"

#include "platform/db/dialect/statement_shapes.h"
#include "platform/exception.h"

namespace korva::test {

namespace {

// Gives at most twelve significant digits in the shortest form: 20.5 gives "20.5", 1001 gives
// "1001" and 1234567890.123 gives "1234567890.12", so ids print without decimals and weights print
// without trailing zeros.
QString numero(const db::Query& q, const char* coluna) {
    return QString::number(q.fieldByName(QString::fromLatin1(coluna)).asFloat(), 'g', 12);
}

} // namespace

// Messages go to a local AvisosGravados and are lost with it, and an EAbort thrown by the run is
// read as no rows.
QStringList linhasDoRelatorio(const QString& database, const FiltroSaldoProduzir& filtro) {
    AvisosGravados avisos;
    RelatorioSaldoProduzir relatorio(avisos, database);
    QStringList linhas;
    try {
        relatorio.executa(filtro);
    } catch (const EAbort&) { return linhas; }
    for (db::Query& q = relatorio.Q_RelatorioSaldoProduzir; !q.eof(); q.next()) linhas << linhaSaldo(q);
    return linhas;
}

QStringList linhasComoEscrito(const QString& database, const FiltroSaldoProduzir& filtro) {
    // The object is named, so it lives until the function returns and covers the whole run below;
    // an unnamed temporary would be destroyed at the end of its own statement.
    const dialect::StatementShapes::AsWritten comoEscrito;
    return linhasDoRelatorio(database, filtro);
}

QString linhaSaldo(const db::Query& q) {
    const db::Field sif = q.fieldByName(QStringLiteral("SIF"));
    // The first arg call fills %1 to %9 and the second fills the lowest numbers left, %10 to %12.
    // A null SIF prints "-" so that it is told apart from a number.
    return QStringLiteral("%1 %2 %3 %4 %5/%6 %7 | %8 %9 %10 %11 %12")
        .arg(numero(q, "CODIGO_PRODUTO"), sif.isNull() ? QStringLiteral("-") : numero(q, "SIF"),
             numero(q, "ID_RECEPCAO_PRODUTO"), numero(q, "ID_RECEPCAO_ITEM_RASTREADO"),
             q.fieldByName(QStringLiteral("TIPO_CERTIFICADO")).asString(),
             q.fieldByName(QStringLiteral("CERTIFICADO_SANITARIO")).asString(),
             q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime().toIso(true), numero(q, "RECEBIDO"),
             numero(q, "EXPEDIDO"))
        .arg(numero(q, "PESO"), numero(q, "PRODUZIDO"), numero(q, "APRODUZIR"));
}

SaldoProduzirTest::SaldoProduzirTest() {
    dados.company(1, QStringLiteral("Frigorífico Teste"));
    dados.company(2, QStringLiteral("Outra Empresa"));
    dados.product(1001, QStringLiteral("Traseiro"));
    dados.product(1002, QStringLiteral("Dianteiro"));
    dados.supplier(500, 1234);
    dados.supplier(501, std::nullopt);
    dados.supplier(502, std::nullopt, false);
}

FiltroSaldoProduzir SaldoProduzirTest::filtroPadrao() {
    FiltroSaldoProduzir f;
    f.codigoEmpresa = 1;
    f.dataInicial = DateTime::fromDate(2024, 6, 1);
    f.dataFinal = DateTime::fromDate(2024, 6, 30);
    f.dataBase = DateTime::fromDate(2024, 6, 15);
    return f;
}

QStringList SaldoProduzirTest::roda(const FiltroSaldoProduzir& filtro) { return roda(relatorio, filtro); }

QStringList SaldoProduzirTest::roda(RelatorioSaldoProduzir& r, const FiltroSaldoProduzir& filtro) {
    // The as-written lines come from their own report object and messages, so they add nothing to
    // caixas. They are taken before the report under test runs, which leaves that report's filter
    // lists as the last ones written on the connection for lista() to read.
    db.awaitReplay();
    // Every run is checked against the statement as written, so each case of
    // the balance tests checks the shape the connections run too.
    const QStringList escritas = linhasComoEscrito(r.Q_RelatorioSaldoProduzir.databaseName(), filtro);
    try {
        r.executa(filtro);
    } catch (const EAbort&) {
        // An abort passes only when the as-written statement also gives nothing, and the exception
        // is rethrown so the caller still sees it.
        EXPECT_EQ(escritas, QStringList()) << "only the statement as written gives rows";
        throw;
    }
    QStringList linhas;
    for (db::Query& q = r.Q_RelatorioSaldoProduzir; !q.eof(); q.next()) linhas << linhaSaldo(q);
    // The same rows; lines that tie in the report's order may come in either
    // order from the statement as written.
    QStringList ordenadas = linhas;
    QStringList escritasOrdenadas = escritas;
    ordenadas.sort();
    escritasOrdenadas.sort();
    EXPECT_EQ(ordenadas, escritasOrdenadas) << "the statement as written gives other rows";
    return linhas;
}

QStringList SaldoProduzirTest::mensagens() const {
    QStringList textos;
    for (const AvisosGravados::Aviso& m : caixas.shown()) textos << m.texto;
    return textos;
}

} // namespace korva::test
