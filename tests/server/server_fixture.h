#pragma once

#include "host_database_fixture.h"
#include "r201_fixture.h"

#include "platform/db/database_error.h"
#include "platform/ui/message_box.h"
#include "platform/ui/recording_message_box_service.h"
#include "reports/saldo_produzir/core/relatorio_saldo_produzir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace korva::test {

// A fresh host database on the test server with a small R201 data set:
// company 1, products 1001..1004, suppliers with SIF 1234 and 5678, four
// receiving orders with their tracked items and boxes, and the report core
// on Data_Base. Skips without a server.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { setUpOn(DatabaseEngine::Server); }
    // The data set is written on the server itself; Data_Base reaches it as
    // `deployment` says (straight, through the standby, through the pooler),
    // and the standby has replayed it before SetUp ends. Skips when the
    // environment does not name what the row needs.
    void setUpOn(DatabaseEngine deployment);

    static FiltroSaldoProduzir filtro(const QString& produtos = {}, const QString& sifs = {});
    // The rows of one run as lines (product, SIF, order, item, balance).
    static QStringList linhas(db::Query& q);
    QStringList roda(RelatorioSaldoProduzir& relatorio, const FiltroSaldoProduzir& f);
    // Runs SQL as the server's administrator on this database (on the
    // server itself; a standby row waits until the standby has it).
    void admin(const QString& sql) {
        db->server().exec(sql);
        db->awaitReplay();
    }
    // Makes the session under Data_Base end itself (pg_terminate_backend on
    // its own backend) when the server works out the nth filter-list value
    // from now on (products first, then SIF numbers); a new session does not.
    void endSessionAtListValue(int nth);
    // Ends the program's sessions on this database and waits until they are
    // gone, as a server restart between two statements would.
    void endProgramSessions() {
        admin(QStringLiteral(
            "DO $$ BEGIN PERFORM pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'korva' "
            "AND datname = current_database(); "
            "FOR i IN 1..500 LOOP EXIT WHEN NOT EXISTS (SELECT 1 FROM pg_stat_activity WHERE application_name = "
            "'korva' AND datname = current_database()); PERFORM pg_sleep(0.01); PERFORM pg_stat_clear_snapshot(); END "
            "LOOP; END $$"));
    }

    std::optional<ConnectedDatabase> db;
    RecordingMessageBoxService caixas;
    std::optional<ScopedMessageBoxService> usaCaixas;
};

// ServerTest once per way the module reaches the server: rows named
// Deployments/Suite.Test/Server, .../Standby and .../Pooler (the last two only
// for runs whose module connection only reads).
class ServerDeploymentTest : public ServerTest, public ::testing::WithParamInterface<DatabaseEngine> {
protected:
    void SetUp() override { setUpOn(GetParam()); }
};

#define KORVA_ON_EVERY_SERVER_DEPLOYMENT(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Deployments, Suite, ::testing::ValuesIn(::korva::test::serverDeployments()),              \
                             ::korva::test::engineName)

// The database error `action` raises; a test failure when it raises none.
db::DatabaseError errorOf(const std::function<void()>& action);

} // namespace korva::test
