// Database1 connecting by itself (no adopted handle): the after-connect event
// enables the role and sets the current company from DEFAULT COMPANY.
#include "hosted_module.h"

#include "library/session_lookups.h"
#include "module/modulo.h"
#include "session/data_module_library.h"

namespace korva::test {
namespace {

// DBSync with the host's connection parameters (and DEFAULT COMPANY when
// given), then releases the adopted handle: the next query connects by itself.
void takeHostParametersThenRelease(const std::optional<QString>& defaultCompany) {
    int ordem = 0;
    HostedModule::insertSessionRow(QStringLiteral("*BDE*SERVER NAME"), ++ordem, HostedModule::database().path());
    HostedModule::insertSessionRow(QStringLiteral("*BDE*USER NAME"), ++ordem, QString::fromLatin1(HostedModule::kUser));
    if (defaultCompany)
        HostedModule::insertSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), ++ordem, *defaultCompany);
    HostedModule::module().DBSync(HostedModule::hostHandle());
    DataModule_Library->Database1.close();
}

TEST_F(HostedModule, AfterConnect_SetsTheCompanyFromDefaultCompanyOrOne) {
    const struct {
        std::optional<QString> defaultCompany;
        int expected;
    } cases[] = {{QStringLiteral("7"), 7}, {std::nullopt, 1}, {QStringLiteral(""), 1}, {QStringLiteral("abc"), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultCompany.value_or(QStringLiteral("<absent>")).toStdString());
        takeHostParametersThenRelease(c.defaultCompany);

        EXPECT_EQ(EmpresaPadrao().toInteger(), c.expected); // this query makes Database1 connect
        EXPECT_EQ(DataModule_Library->Database1.state(), db::Database::State::OwnConnection);
        EXPECT_NE(DataModule_Library->Database1.handle(), hostHandle());
    }
    module().DBSync(hostHandle()); // closes the own connection again
    EXPECT_EQ(DataModule_Library->Database1.state(), db::Database::State::Adopted);
}

TEST_F(HostedModule, AfterConnect_DoesNotRunWhenAHandleIsAdopted) {
    module().DBSync(hostHandle());
    // The host's session has no current company; adopting must not set one.
    EXPECT_EQ(EmpresaPadrao().toInteger(), 0);
}

} // namespace
} // namespace korva::test
