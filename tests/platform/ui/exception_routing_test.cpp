#include "platform/exception.h"
#include "platform/ui/guarded.h"
#include "platform/ui/module_application.h"
#include "platform/ui/recording_message_box_service.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace korva;

namespace {

// A module application with a handler that remembers what reached it.
class ExceptionRouting : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleApplication::instance().setExceptionHandler(
            [this](const std::exception& e) { received.push_back(QString::fromUtf8(e.what())); });
    }
    void TearDown() override { ModuleApplication::destroyInstance(); }

    QStringList received;
};

} // namespace

// What a guarded click handler throws reaches the application's handler with
// its text, whatever its type and however the click came (mouse or code); the
// silent abort never does.
TEST_F(ExceptionRouting, AGuardedHandlersExceptionReachesTheHandlerUnlessItIsTheSilentAbort) {
    const struct {
        const char* name;
        std::function<void()> handler;
        bool byMouse;
        QStringList expected;
    } cases[] = {
        {"module exception", [] { throw Exception(QStringLiteral("Falha ao gravar")); }, true, {"Falha ao gravar"}},
        {"standard exception", [] { throw std::runtime_error("boom"); }, false, {"boom"}},
        {"silent abort", [] { Abort(); }, true, {}},
        {"silent abort by code", [] { Abort(); }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        QPushButton button;
        connectGuarded(&button, &QPushButton::clicked, &button, c.handler);
        if (c.byMouse)
            QTest::mouseClick(&button, Qt::LeftButton);
        else
            button.click();
        EXPECT_EQ(received, c.expected);
    }
}

TEST(ExceptionRoutingDefault, WithoutHandlerTheDefaultErrorBoxIsShown) {
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scope(boxes);
    ModuleApplication::instance().clearExceptionHandler();
    QPushButton button;
    connectGuarded(&button, &QPushButton::clicked, &button, [] { throw Exception(QStringLiteral("Sem conexão")); });
    button.click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sem conexão."));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    ModuleApplication::destroyInstance();
}

// A handler that fails is not handed the error again (no loop); the plain
// box shows the original error, so the user never sees nothing.
TEST(ExceptionRoutingFailingHandler, AFailureWhilePresentingFallsBackToThePlainBox) {
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scope(boxes);
    int calls = 0;
    ModuleApplication::instance().setExceptionHandler([&calls](const std::exception&) {
        ++calls;
        throw Exception(QStringLiteral("Conexão perdida"));
    });
    QPushButton button;
    connectGuarded(&button, &QPushButton::clicked, &button, [] { throw Exception(QStringLiteral("Falha")); });
    button.click();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Falha."));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    ModuleApplication::destroyInstance();
}

TEST(ModuleApplicationOwnership, OwnedObjectsDieWithTheApplicationUnlessFreedBefore) {
    QPointer<QObject> kept = new QObject;
    QPointer<QObject> freed = new QObject;
    ModuleApplication::instance().own(kept);
    ModuleApplication::instance().own(freed);
    delete freed.data();
    EXPECT_FALSE(ModuleApplication::instance().createdQApplication()); // the test main has one
    ModuleApplication::destroyInstance();
    EXPECT_TRUE(kept.isNull());
}
