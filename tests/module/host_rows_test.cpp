// The rows korva-host writes before DBSync, read back by the module.
#include "hosted_module.h"
#include "session_parameters.h"

#include "module/modulo.h"
#include "session/data_module_library.h"

namespace korva::test {
namespace {

// Both password rows, in either spelling, and the caller's own user-name row are dropped. The
// remaining parameters keep their order, followed by USER NAME, LANGUAGE and DEFAULT COMPANY as
// given to `hostSessionParameters`.
TEST_F(HostedModule, HostRows_ReachTheModuleInOrderWithoutAnyPassword) {
    const StringList connectionParams(
        QStringList{QStringLiteral("SERVER NAME=/srv/korva"), QStringLiteral("PASSWORD=segredo"),
                    QStringLiteral("user name=somebody else"), QStringLiteral("Role Password=outro-segredo"),
                    QStringLiteral("BUSY TIMEOUT=250")});

    // The rows must be written before DBSync, because DBSync is what reads them and sets the
    // language.
    host::writeSessionParameters(hostHandle(),
                                 host::hostSessionParameters(connectionParams, QStringLiteral("tester"), 3, 12));
    module().DBSync(hostHandle());

    EXPECT_EQ(DataModule_Library->Database1.params().lines(),
              QStringList({"SERVER NAME=/srv/korva", "BUSY TIMEOUT=250", "USER NAME=tester", "LANGUAGE=3",
                           "DEFAULT COMPANY=12"}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
}

} // namespace
} // namespace korva::test
