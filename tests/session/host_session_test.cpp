// The data module inside the host's session: what the host set on its
// connection is what the module's lookups see, and what the module sets the
// host sees; releasing never closes the host's connection. On both engines.
#include "data_module_fixture.h"

#include "session_parameters.h"

#include "library/session_lookups.h"
#include "platform/db/database_error.h"
#include "platform/db/query.h"

namespace korva::test {
namespace {

TEST_P(HostSessionTest, LookupsAndSetEmpresaWorkInTheHostSession) {
    host::setCurrentCompany(hostConnection->handle(), 4);
    dataModule->adoptHostSession(hostConnection->handle());

    EXPECT_EQ(EmpresaPadrao().toInteger(), 4);
    EXPECT_EQ(UsuarioBanco().toLower(), QStringLiteral("tester"));

    dataModule->SetEmpresa(9);
    dataModule->Database1.close(); // release the handle; the host's session keeps the company
    dataModule->adoptHostSession(hostConnection->handle());
    EXPECT_EQ(EmpresaPadrao().toInteger(), 9);
}

TEST_P(HostSessionTest, AdoptingClosesAnOwnConnectionAndFreeingReleasesWithoutClosing) {
    EXPECT_EQ(EmpresaPadrao().toInteger(), 1); // connects by itself first
    const db::HandleId own = dataModule->Database1.handle();
    db::Session& session = db::Engine::instance().defaultSession();
    ASSERT_TRUE(session.owns(own));

    dataModule->adoptHostSession(hostConnection->handle());
    EXPECT_FALSE(session.owns(own));
    EXPECT_EQ(dataModule->Database1.handle(), hostConnection->handle());

    dataModule.reset();
    EXPECT_TRUE(session.owns(hostConnection->handle()));
}

// The host's session rows belong to its database session: another login on
// the same database neither reads, deletes nor plants them, and the module
// takes over exactly what its host wrote.
TEST_P(HostSessionTest, AnotherLoginNeitherSeesNorChangesNorPlantsTheHostsRows) {
    host::writeSessionParameters(hostConnection->handle(), {{QStringLiteral("LANGUAGE"), QStringLiteral("2")},
                                                            {QStringLiteral("USER NAME"), QStringLiteral("tester")}});

    db::Database intruso(QStringLiteral("Intruso"));
    intruso.setDriverName(QStringLiteral("ORACLE"));
    intruso.setParams(server ? server->params(QStringLiteral("intruso")) : database->params(QStringLiteral("intruso")));
    intruso.open();
    const auto naIntrusa = [](const QString& sql) {
        db::Query q(QStringLiteral("Intruso"));
        q.setText(sql);
        if (!sql.startsWith(QLatin1String("select"))) {
            q.execSQL();
            return QString();
        }
        q.open();
        return q.field(0).asString();
    };
    EXPECT_EQ(naIntrusa(QStringLiteral("select count(*) from korva.korva_session")), QStringLiteral("0"));
    naIntrusa(QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    naIntrusa(
        QStringLiteral("insert into korva.korva_session (name, n_value, c_value) values ('*BDE*LANGUAGE', 0, '3')"));
    EXPECT_EQ(naIntrusa(QStringLiteral("select count(*) from korva.korva_session")), QStringLiteral("1"));

    if (server) {
        // The host's connection keeps them itself: no table of the server
        // holds them, under any schema, for anyone to name.
        server->exec(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_class WHERE relname = 'korva_session') "
                                    "THEN RAISE EXCEPTION 'a server table holds the session rows'; END IF; END $$"));
    }

    dataModule->adoptHostSession(hostConnection->handle());
    EXPECT_EQ(dataModule->Database1.params().lines(), QStringList({"LANGUAGE=2", "USER NAME=tester"}));
    EXPECT_EQ(dataModule->siLangDispatcher_Main.activeLanguage(), 2);
    // The planted row is still only the intruder's.
    EXPECT_EQ(naIntrusa(QStringLiteral("select c_value from korva.korva_session")), QStringLiteral("3"));
}

KORVA_ON_BOTH_ENGINES(HostSessionTest);

} // namespace
} // namespace korva::test
