/*
 * Drives a TNumEdit in a shown window, checking how its text is read into Value(), how values are
 * written back and painted, which keystrokes it takes or beeps at, and how it behaves on entering
 * and leaving with a range. The fixture installs comma-decimal format settings and a counting beep
 * service before it builds the window, and a plain edit sits after the edit so focus has somewhere
 * to go. Table-driven tests reuse one window, so each case sets the decimals, text, caret and beep
 * count again before typing.
 */
#include "forms/controls/tnumedit.h"

#include "platform/format_settings.h"
#include "platform/ui/beep_service.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korva;

namespace {

// Comma for decimals and dot for thousands, the formats most expected texts below are written in.
FormatSettings commaDecimal() {
    FormatSettings fs;
    fs.decimalSeparator = u',';
    fs.thousandSeparator = u'.';
    return fs;
}

// A window with the edit under test followed by a plain edit to move to.
class NumEditWindow : public ::testing::Test {
protected:
    // Members are built in declaration order (formats, counter, beeps, window) and destroyed in
    // reverse. The edit and window therefore go away before the beep and format scopes are undone.
    NumEditWindow() : formats(commaDecimal()), beeps(counter) {
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        next = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        // A failed wait is recorded, but construction goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Puts the focus in the edit with `text`, the caret at `caret` and nothing selected.
    void typeInto(const QString& text, int caret) {
        // The focus comes first, so the text, caret and empty selection set next are exactly what
        // the typed keys meet.
        edit->setFocus();
        edit->setText(text);
        edit->setCursorPosition(caret);
        edit->deselect();
    }

    ScopedFormatSettings formats;
    CountingBeepService counter;
    ScopedBeepService beeps;
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(NumEditWindow, ValueParsesDigitsAndTheFirstSeparatorOnly) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12,50", 12.5}, {"1.234,5", 1234.5}, {"-1.234,5", -1234.5}, {"1,2,3", 1.23}, {"abc", 0}, {"-", 0},
        {"", 0},         {"x-5", 5},
    };
    // Dots are thousands separators and the first comma is the decimal point. "1.234,5" gives
    // 1234.5. "1,2,3" keeps only the first comma, so it reads 1 and then 23, giving 1.23. A '-'
    // that does not lead is ignored, so "x-5" gives 5.
    for (const Case& c : cases) {
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.text;
    }
    // Text equal to the object name reads as 0.
    edit->setObjectName(QStringLiteral("NumEdit1"));
    edit->setText(QStringLiteral("NumEdit1"));
    EXPECT_EQ(edit->Value(), 0) << "the design-time placeholder";
}

TEST_F(NumEditWindow, ValueWritesFixedNotationAndDecimalsReformat) {
    // Values are written with the current decimals (two here) and no grouping. -0.001 rounds to
    // "0,00" with no sign. setDecimals rewrites the current value: 7.25 becomes "7,250" and then
    // "7".
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    edit->setValue(-0.001);
    EXPECT_EQ(edit->text(), QStringLiteral("0,00"));
    edit->setValue(7.25);
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), QStringLiteral("7,250"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

TEST_F(NumEditWindow, UnfocusedPaintingGroupsThousandsWhenAsked) {
    edit->setValue(1234567.891);
    // The grouped form is painted only once the focus has left. In "-999,00" the sign is not
    // counted as a digit, so only -1000 gets a dot.
    next->setFocus();
    EXPECT_EQ(edit->displayText(), QStringLiteral("1.234.567,89"));
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayText(), QStringLiteral("1234567,89"));
    edit->setShowSeparator(true);
    edit->setValue(-999);
    EXPECT_EQ(edit->displayText(), QStringLiteral("-999,00"));
    edit->setValue(-1000);
    EXPECT_EQ(edit->displayText(), QStringLiteral("-1.000,00"));
}

// Each row gives decimals, the starting text and caret, the keys typed, and the expected text,
// caret and number of beeps. For example, "12,50" with the caret at 3 and '7' typed gives
// "12,750". The last digit is dropped to give "12,75", with the caret at 4. In "12345" with the
// caret at 1, a ',' keeps two decimals: "1,23".
TEST_F(NumEditWindow, KeystrokeFilter) {
    struct Case {
        const char* why;
        const char* before;
        int caret;
        int decimals;
        const char* keys;
        const char* after;
        int caretAfter;
        int beeps;
    } cases[] = {
        {"'.' moves behind the existing comma", "12,50", 5, 2, ".", "12,50", 3, 0},
        {"a digit at the end with all decimals typed beeps", "12,50", 5, 2, "7", "12,50", 5, 1},
        {"a digit inside full decimals replaces the last one", "12,50", 3, 2, "7", "12,75", 4, 0},
        {"digits before the separator are free", "12,50", 1, 2, "9", "192,50", 2, 0},
        {"letters are refused", "12", 2, 2, "a", "12", 2, 1},
        {"'-' toggles the sign and keeps the caret from the end", "12,50", 2, 2, "-", "-12,50", 3, 0},
        {"'-' on a negative value drops the sign", "-12,50", 3, 2, "-", "12,50", 2, 0},
        {"'-' on zero does nothing", "0,00", 4, 2, "-", "0,00", 4, 0},
        {"nothing is typed in front of the sign", "-5", 0, 2, "3", "-5", 0, 0},
        {"no separator without decimals", "12", 2, 0, ",", "12", 2, 1},
        {"a new separator cuts the text to the decimals it may carry", "12345", 1, 2, ",", "1,23", 2, 0},
        {"',' typed where '.' is not the separator still types a comma", "12", 2, 2, ",5", "12,5", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The decimals are set before the text because setDecimals rewrites whatever text is
        // there.
        edit->setDecimals(static_cast<std::uint8_t>(c.decimals));
        typeInto(QString::fromUtf8(c.before), c.caret);
        // The count is reset after the setup so only the beeps caused by the typed keys count.
        counter.reset();
        QTest::keyClicks(edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(edit->cursorPosition(), c.caretAfter);
        EXPECT_EQ(counter.count(), c.beeps);
    }
}

TEST_F(NumEditWindow, WholeTextSelectedIsReplacedBySignOrSeparator) {
    typeInto(QStringLiteral("12,50"), 0);
    // With all the text selected, '-' leaves just "-". '.' leaves the settings' separator, which
    // is ','.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Minus);
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
    edit->setText(QStringLiteral("12,50"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Period);
    EXPECT_EQ(edit->text(), QStringLiteral(","));
}

TEST_F(NumEditWindow, DotTypesTheSeparatorOfTheSettingsAndBackspaceWorksAtFullDecimals) {
    FormatSettings dot;
    // Default format settings replace the fixture's for this test only. Here ',' types '.', so
    // ",25" yields "12.25". Backspace removes a decimal even when all decimals are typed, where
    // another digit would beep.
    ScopedFormatSettings dotSettings(dot);
    typeInto(QStringLiteral("12"), 2);
    QTest::keyClicks(edit, QStringLiteral(",25"));
    EXPECT_EQ(edit->text(), QStringLiteral("12.25"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("12.2"));
}

TEST_F(NumEditWindow, EnteringReformatsAndSelectsAll) {
    QSignalSpy entered(edit, &TNumEdit::entered);
    next->setFocus();
    edit->setText(QStringLiteral("12,5"));
    // Shift+Tab from the plain edit enters the edit. That pads "12,5" to two decimals, selects
    // all, and emits entered once.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("12,50"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12,50"));
    EXPECT_EQ(entered.count(), 1);

    next->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12,50")) << "a click that brings the focus selects all";
}

TEST_F(NumEditWindow, OutOfRangeKeepsTheFocusOnTabAndBeeps) {
    QSignalSpy exited(edit, &TNumEdit::exited);
    // With the range 1 to 10, the value 11 must not let the focus go. Tab or a click elsewhere
    // beeps, keeps the text selected, and never emits exited.
    edit->MinValue = 1;
    edit->MaxValue = 10;
    edit->setDecimals(0);
    typeInto(QStringLiteral("11"), 2);
    counter.reset();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("11"));
    EXPECT_EQ(exited.count(), 0) << "the exit event does not run";

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus()) << "a click elsewhere does not take the focus either";
    EXPECT_EQ(counter.count(), 2);
    EXPECT_EQ(exited.count(), 0);

    int raised = 0;
    // Once a handler is set, it runs in place of the beep, so the count stays at 2.
    edit->OnOutOfRange = [&] { ++raised; };
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(counter.count(), 2) << "the handler replaces the beep";

    // The refused exit left "11" selected, so typing "10" replaces it, and the next Tab leaves
    // with exited emitted once.
    QTest::keyClicks(edit, QStringLiteral("10"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(NumEditWindow, NoRangeWhenBothBoundsAreZero) {
    // With both bounds still 0 there is no range, so even -5000 lets the focus go.
    typeInto(QStringLiteral("-5000"), 5);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

} // namespace
