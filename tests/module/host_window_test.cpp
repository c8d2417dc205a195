// The host's window calls the module and shows what an entry raised, since
// the entries catch nothing themselves.
#include "hosted_module.h"
#include "host_window.h"

#include "module/modulo.h"
#include "platform/ui/recording_message_box_service.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"
#include "session/data_module_library.h"

#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace korva::test {
namespace {

using ::testing::HasSubstr;

TEST_F(HostedModule, HostWindow_ShowsWhatAnEntryRaisedAndCarriesOn) {
    RecordingMessageBoxService boxes;
    const ScopedMessageBoxService boxService(boxes);

    host::HostWindow refused(module(), 0x7fffff00u, QString());
    EXPECT_FALSE(refused.attach());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_THAT(boxes.last().text.toStdString(), HasSubstr("DBSync failed: Invalid database handle"));

    // Without a connection to adopt, the modal opening's server-clock query fails.
    DataModule_Library->Database1.setParams(StringList(QStringList{QStringLiteral("SERVER NAME=/no/such/dir")}));
    refused.openReport(true);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_THAT(boxes.last().text.toStdString(), HasSubstr("Ex_F_RRelatorioSaldoProduzir failed: "));

    host::HostWindow window(module(), hostHandle(), QString());
    EXPECT_TRUE(window.attach());
    const QTemporaryDir out;
    const QString picture = out.path() + QStringLiteral("/r201.png");
    EXPECT_TRUE(window.openReportForScreenshot(false, picture));
    EXPECT_FALSE(QImage(picture).isNull());
    EXPECT_EQ(boxes.shown().size(), 2u);
    F_RRelatorioSaldoProduzir->close();
}

} // namespace
} // namespace korva::test
