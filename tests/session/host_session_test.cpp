// The data module inside the host's session: what the host set on its
// connection is what the module's lookups see, and what the module sets the
// host sees; releasing never closes the host's connection. On both engines.
#include "data_module_fixture.h"

#include "session_parameters.h"

#include "library/session_lookups.h"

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

KORVA_ON_BOTH_ENGINES(HostSessionTest);

} // namespace
} // namespace korva::test
