// One whole life of the module in the host's order: load, DBSync, report
// calls, LibExit (twice), unload; and what each step leaves behind.
#include "hosted_module.h"
#include "modal_window_closer.h"

#include "module/modulo.h"
#include "platform/ui/module_application.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"
#include "session/data_module_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <gmock/gmock.h>

namespace korva::test {
namespace {

// The module as it loads in the shared program folder, which tests never
// write to; an unreadable translation file is the session tests' case, each
// in its own temporary folder.
using ModuleLifecycle = HostedModule;

TEST_F(ModuleLifecycle, LoadAttachReportReleaseUnload) {
    // Loaded: the data module exists, nothing is connected, no handler is installed.
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->Database1.state(), db::Database::State::NotConnected);
    EXPECT_EQ(db::Engine::instance().defaultSession().findDatabase(QStringLiteral("data_base")),
              &DataModule_Library->Database1);
    EXPECT_FALSE(DataModule_Library->cxLocalizer.active()); // no translation file beside the program
    EXPECT_FALSE(ModuleApplication::instance().hasMainWindow());
    EXPECT_FALSE(ModuleApplication::instance().hasExceptionHandler());
    for (const char* entry : {"DBSync", "Ex_F_RRelatorioSaldoProduzir", "LibExit"})
        EXPECT_NE(module().symbol(entry), nullptr) << entry;

    insertSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("2"));
    module().DBSync(hostHandle());
    EXPECT_TRUE(ModuleApplication::instance().hasMainWindow());
    EXPECT_EQ(DataModule_Library->Database1.state(), db::Database::State::Adopted);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);

    module().Ex_F_RRelatorioSaldoProduzir(0);
    const QPointer<TF_RRelatorioSaldoProduzir> modeless = F_RRelatorioSaldoProduzir;
    {
        ModalWindowCloser closer;
        module().Ex_F_RRelatorioSaldoProduzir(1);
        EXPECT_EQ(closer.closed().size(), 1);
    }

    module().LibExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(db::Engine::instance().defaultSession().findDatabase(QStringLiteral("data_base")), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from korva.korva_session")), QStringLiteral("0"))
        << "the host's connection must stay open after the module released it";
    EXPECT_FALSE(modeless.isNull()) << "LibExit leaves modeless report windows alone";

    EXPECT_EQ(errorOf([] { module().LibExit(); }), QString());
    EXPECT_THAT(errorOf([] { module().DBSync(hostHandle()); }).toStdString(), ::testing::HasSubstr("LibExit"));

    TearDownTestSuite(); // unload
    EXPECT_TRUE(modeless.isNull()) << "unloading destroys the modeless windows";
    EXPECT_FALSE(ModuleApplication::exists());
}

} // namespace
} // namespace korva::test
