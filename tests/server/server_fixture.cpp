/*
 * Builds the R201 data set that each server test runs against, and gives the tests helpers that
 * run the report core and read its rows, arm a session to end itself, and catch a database error.
 * setUpOn must run first: it fills `db`, which `roda`, `admin` and `endSessionAtListValue` all
 * rely on. `endSessionAtListValue` changes a server function shared by every session, but only the
 * session it arms ever counts.
 */
#include "server_fixture.h"

#include "platform/db/postgres/postgres_connection.h"
#include "schema/postgres/server_connection.h"

namespace korva::test {

void ServerTest::setUpOn(DatabaseEngine deployment) {
    if (!configured(deployment)) GTEST_SKIP() << notConfigured(deployment);
    usaCaixas.emplace(caixas);
    db.emplace(QStringLiteral("Data_Base"), QStringLiteral("tester"), deployment);
    R201Builder dados(*db);
    dados.company(1, QStringLiteral("Frigorífico Teste"));
    for (int p : {1001, 1002, 1003, 1004}) dados.product(p, QStringLiteral("Produto %1").arg(p));
    dados.supplier(500, 1234);
    dados.supplier(501, 5678);
    // Orders are numbered 10 to 13, alternating between suppliers 500 and 501, so each SIF gets
    // two orders. Each tracked item id is the order id times ten.
    int order = 10;
    for (int supplier : {500, 501, 500, 501}) {
        dados.order({.id = order,
                     .supplier = supplier,
                     .received = "2024-06-10",
                     .certificateType = "NF",
                     .certificate = QString::number(order)});
        dados.tracked({.id = order * 10, .order = order, .slaughter = "2024-06-09"});
        for (int p : {1001, 1002, 1003, 1004})
            dados.receivedBox({.tracked = order * 10, .product = p, .weight = double(p - 1000) * order / 4.0});
        dados.producedBox({.tracked = order * 10, .product = 1001, .weight = 1.25, .labelled = "2024-06-12"});
        ++order;
    }
    // Lets a standby deployment see the full data set before any test reads it.
    db->awaitReplay();
}

FiltroSaldoProduzir ServerTest::filtro(const QString& produtos, const QString& sifs) {
    FiltroSaldoProduzir f;
    f.codigoEmpresa = 1;
    f.dataInicial = DateTime::fromDate(2024, 6, 1);
    f.dataFinal = DateTime::fromDate(2024, 6, 30);
    f.dataBase = DateTime::fromDate(2024, 6, 15);
    f.produtos = produtos;
    f.sifs = sifs;
    return f;
}

// Reads from the query's current row up to eof, so the query is left at its end afterwards.
QStringList ServerTest::linhas(db::Query& q) {
    QStringList out;
    for (; !q.eof(); q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(),
                        q.fieldByName(QStringLiteral("SIF")).asString(),
                        q.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asString(),
                        q.fieldByName(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).asString(),
                        QString::number(q.fieldByName(QStringLiteral("APRODUZIR")).asFloat(), 'g', 12));
    return out;
}

QStringList ServerTest::roda(RelatorioSaldoProduzir& relatorio, const FiltroSaldoProduzir& f) {
    relatorio.executa(f);
    return linhas(relatorio.Q_RelatorioSaldoProduzir);
}

void ServerTest::endSessionAtListValue(int nth) {
    // The server works out each filter-list value with korva.texto_numero: a
    // version of it counts them in the session that armed it and ends that
    // session at the nth. Other sessions never count.
    admin(QStringLiteral(
        "CREATE OR REPLACE FUNCTION korva.texto_numero(p_texto text) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$ "
        "DECLARE alvo integer := nullif(current_setting('korva.teste_alvo', true), '')::integer; n integer; "
        "BEGIN "
        "  IF alvo IS NOT NULL THEN "
        "    n := coalesce(nullif(current_setting('korva.teste_contados', true), ''), '0')::integer + 1; "
        "    PERFORM set_config('korva.teste_contados', n::text, false); "
        "    IF n >= alvo THEN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(10); END IF; "
        "  END IF; "
        "  RETURN translate(btrim(p_texto), ',', '.')::numeric; "
        "END $$"));
    // Through the raw connection: the module's dialect cannot say it.
    db::Database* database = db::Engine::instance().defaultSession().findDatabase(QStringLiteral("Data_Base"));
    auto connection = std::dynamic_pointer_cast<db::postgres::PostgresConnection>(database->connection());
    // Session-level settings (the false argument) last past the transaction, so the counter
    // survives between statements. Resetting it to 0 starts the count from now: with nth = 3, the
    // third value worked out after this call ends the session.
    schema::postgres::exec(connection->handle(), QStringLiteral("SELECT set_config('korva.teste_alvo', '%1', false), "
                                                                "set_config('korva.teste_contados', '0', false)")
                                                     .arg(nth));
}

db::DatabaseError errorOf(const std::function<void()>& action) {
    // Only db::DatabaseError is caught; any other exception passes through to the test.
    try {
        action();
    } catch (const db::DatabaseError& e) { return e; }
    ADD_FAILURE() << "no error raised";
    // An error with an empty message is returned after the failure is recorded, so the caller's
    // checks can still run.
    return db::DatabaseError(QString());
}

} // namespace korva::test
