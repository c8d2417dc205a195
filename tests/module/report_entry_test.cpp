// Ex_F_RRelatorioSaldoProduzir through the exported entry: the modal flag,
// the clock check of the modal opening, and modeless windows.
#include "hosted_module.h"
#include "modal_window_closer.h"

#include "module/modulo.h"
#include "platform/clock.h"
#include "platform/ui/recording_message_box_service.h"
#include "reports/saldo_produzir/window/tf_rrelatorio_saldo_produzir.h"
#include "session/data_module_library.h"

#include <QPointer>

#include <gmock/gmock.h>

namespace korva::test {
namespace {

// The exact warning the modal opening shows when the clocks are too far apart.
const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
// The object name ModalWindowCloser records when it closes the report window.
const QString kWindowName = QStringLiteral("F_RRelatorioSaldoProduzir");

// Sets what SYSDATE answers while it lives.
class ScopedServerClock {
public:
    // Captures `now` by value, so every SYSDATE query sees the same fixed moment while this object
    // lives.
    explicit ScopedServerClock(DateTime now) {
        db::Engine::instance().setServerClock([now] { return now; });
    }
    // Clears the override on scope exit, so later tests do not inherit a fixed server time.
    ~ScopedServerClock() { db::Engine::instance().setServerClock(nullptr); }
};

class ReportEntry : public HostedModule {
protected:
    // Each test starts with no session rows and with the host's handle adopted by Database1.
    void SetUp() override {
        HostedModule::SetUp();
        module().DBSync(hostHandle());
    }

    RecordingMessageBoxService boxes;
    // Declared after boxes, so it is destroyed first and never outlives the recorder it points at.
    ScopedMessageBoxService boxService{boxes};
};

TEST_F(ReportEntry, ModalOpening_ChecksTheClocksToThreeHoursInBothDirections) {
    const DateTime server = DateTime::fromParts(2026, 3, 10, 12, 0, 0);
    const ScopedServerClock serverClock(server);
    const struct {
        int minutesLocalIsAhead;
        bool shown;
    } cases[] = {{179, true}, {-179, true}, {180, true}, {-180, true}, {181, false}, {-181, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutesLocalIsAhead);
        // The offset is in minutes; 60LL keeps the product in a 64-bit count of seconds.
        const QDateTime localTime = server.toQDateTime().addSecs(c.minutesLocalIsAhead * 60LL);
        const TestClock local(DateTime::fromQDateTime(localTime));
        const ScopedClock localClockInUse(local);
        // Each case checks only the boxes it raised itself.
        boxes.clear();
        // A fresh closer per case, so closed() holds only this case's window.
        ModalWindowCloser closer;

        module().Ex_F_RRelatorioSaldoProduzir(1);

        if (c.shown) {
            EXPECT_EQ(closer.closed(), QStringList{kWindowName});
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            EXPECT_TRUE(closer.closed().isEmpty());
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.last().text, kClockWarning);
            EXPECT_EQ(boxes.last().icon, MessageIcon::Warning);
            EXPECT_EQ(boxes.last().buttons, static_cast<MessageButtons>(MessageButton::Ok));
        }
        // Also holds on the warning path, where the window was created but never shown.
        EXPECT_TRUE(F_RRelatorioSaldoProduzir.isNull()); // a modal window is freed either way
    }
}

TEST_F(ReportEntry, ModelessOpening_ShowsTheWindowWithoutAClockCheck) {
    const DateTime server = DateTime::fromParts(2026, 3, 10, 12, 0, 0);
    const ScopedServerClock serverClock(server);
    // The local clock is a whole day ahead, far past the modal limit, yet no warning may appear.
    const TestClock local(server.addDays(1));
    const ScopedClock localClockInUse(local);

    module().Ex_F_RRelatorioSaldoProduzir(0);

    const QPointer<TF_RRelatorioSaldoProduzir> window = F_RRelatorioSaldoProduzir;
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_TRUE(boxes.shown().empty());
    window->close(); // stays alive until the module is unloaded; only hidden here
}

// Any flag other than 0 is modal, including 255.
TEST_F(ReportEntry, ModalFlag_ZeroIsModelessAnyOtherValueModal) {
    const struct {
        std::uint8_t flag;
        bool modal;
    } cases[] = {{0, false}, {1, true}, {255, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flag));
        ModalWindowCloser closer;
        module().Ex_F_RRelatorioSaldoProduzir(c.flag);
        if (c.modal) {
            EXPECT_EQ(closer.closed(), QStringList{kWindowName});
            EXPECT_TRUE(F_RRelatorioSaldoProduzir.isNull());
        } else {
            EXPECT_TRUE(closer.closed().isEmpty());
            ASSERT_FALSE(F_RRelatorioSaldoProduzir.isNull());
            EXPECT_TRUE(F_RRelatorioSaldoProduzir->isVisible());
            F_RRelatorioSaldoProduzir->close();
        }
    }
}

TEST_F(ReportEntry, TwoModelessCalls_OpenTwoWindowsAndTheReferenceNamesTheSecond) {
    module().Ex_F_RRelatorioSaldoProduzir(0);
    const QPointer<TF_RRelatorioSaldoProduzir> first = F_RRelatorioSaldoProduzir;
    // Replaces the module-wide reference; the first window stays alive but is reachable only
    // through `first`.
    module().Ex_F_RRelatorioSaldoProduzir(0);
    const QPointer<TF_RRelatorioSaldoProduzir> second = F_RRelatorioSaldoProduzir;

    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    first->close();
    second->close();
}

TEST_F(ReportEntry, ModalOpening_AServerErrorLeavesTheEntryAsAnException) {
    // Drops the adopted handle and gives Database1 a server folder that does not exist. The modal
    // opening's server-clock query then has to connect by itself and fails.
    DataModule_Library->Database1.close();
    DataModule_Library->Database1.setParams(StringList(QStringList{QStringLiteral("SERVER NAME=/no/such/dir")}));
    ModalWindowCloser closer;

    EXPECT_THAT(errorOf([] { module().Ex_F_RRelatorioSaldoProduzir(1); }).toStdString(),
                ::testing::HasSubstr("does not exist"));
    // The failure comes before the window is shown, so the closer finds nothing.
    EXPECT_TRUE(closer.closed().isEmpty());
    EXPECT_TRUE(F_RRelatorioSaldoProduzir.isNull()); // the window was freed on the way out
}

} // namespace
} // namespace korva::test
