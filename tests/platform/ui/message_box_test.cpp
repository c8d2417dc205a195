/*
 * Tests the recording message box service, installed through a ScopedMessageBoxService so that
 * showMessage reaches it, and the WaitCursor guard. The recorder keeps every request and answers
 * from its script, falling back to the default button once the script is used up.
 */
#include "platform/ui/recording_message_box_service.h"
#include "platform/ui/wait_cursor.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace korva;

TEST(RecordingMessageBoxService, RecordsEveryBoxAndAnswersAsScripted) {
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scope(boxes);
    boxes.scriptAnswer(MessageButton::No);
    const MessageButton first =
        showMessage(QStringLiteral("Deseja continuar?"), QStringLiteral(".:: Advertência ::."), MessageIcon::Question,
                    MessageButton::Yes | MessageButton::No, MessageButton::Yes);
    // No buttons or default button are passed here.
    const MessageButton second = showMessage(QStringLiteral("Pronto"), QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(first, MessageButton::No);
    EXPECT_EQ(second, MessageButton::Ok); // script used up: the default button
    ASSERT_EQ(boxes.shown().size(), 2u);
    const MessageBoxRequest& q = boxes.shown()[0];
    EXPECT_EQ(q.title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(q.text, QStringLiteral("Deseja continuar?"));
    EXPECT_EQ(q.icon, MessageIcon::Question);
    EXPECT_TRUE(hasButton(q.buttons, MessageButton::Yes));
    EXPECT_TRUE(hasButton(q.buttons, MessageButton::No));
    // Only the buttons passed are recorded; Ok is not added to them.
    EXPECT_FALSE(hasButton(q.buttons, MessageButton::Ok));
}

TEST(WaitCursor, RestoresTheCursorOnEveryWayOut) {
    // Starts with no override cursor, so the final check shows the guard removed exactly what it
    // set.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        WaitCursor hourglass;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaving the scope by an exception must still run the destructor that restores the
        // cursor.
        throw 1;
    } catch (int) {}
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
