/*
 * Implements a numeric line edit whose text is the only store of its value. Value() parses the
 * text on each call, and setValue writes it back in fixed notation with decimals_ digits and the
 * module's decimal separator. Printable keys go through typeCharacter, which edits the text
 * directly; every other key keeps QLineEdit's handling. Gaining focus reformats and selects the
 * text. Tab and any other way out are refused while outOfRange holds. Without focus, paintEvent
 * draws displayText, which has thousands grouping, so the grouping never enters the edited text.
 */
#include "tnumedit.h"

#include "platform/format_settings.h"
#include "platform/ui/beep_service.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace korva {

namespace {

// Read on each call, so a change to the module's format settings applies to the next parse or
// format.
QChar decimalSeparator() { return moduleFormatSettings().decimalSeparator; }

// Groups the integer digits of a fixed-notation text in threes.
QString withThousands(const QString& fixed, QChar decimal, QChar thousands) {
    const bool negative = fixed.startsWith(u'-');
    const QString body = negative ? fixed.mid(1) : fixed;
    const qsizetype point = body.indexOf(decimal);
    const QString integer = point < 0 ? body : body.left(point);
    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it. For
        // "1234567" (size 7) that is before i=1 and i=4, so with '.' as the thousands separator
        // the result is "1.234.567".
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += thousands;
        grouped += integer[i];
    }
    // The decimal part, including its separator, is appended unchanged.
    return (negative ? QStringLiteral("-") : QString()) + grouped + (point < 0 ? QString() : body.mid(point));
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

QString TNumEdit::fixedText(double value) const {
    QString text = QString::number(value, 'f', decimals_);
    // QString::number rounds, so -0.001 with two decimals gives "-0.00". That text converts to
    // zero, so the sign is dropped.
    if (text.startsWith(u'-') && text.toDouble() == 0) text.remove(0, 1); // no "-0,00"
    // QString::number always writes '.', which is swapped here for the module's separator.
    return text.replace(u'.', decimalSeparator());
}

double TNumEdit::Value() const {
    const QString shown = text();
    if (!objectName().isEmpty() && shown == objectName()) return 0; // the design-time placeholder
    const QChar separator = decimalSeparator();
    // The leading "0" makes an empty or separator-only text parse as zero, and ",5" becomes "0,5".
    QString number = QStringLiteral("0");
    bool separatorSeen = false;
    // Any character other than a digit or the first separator is dropped, while digits after a
    // later separator are kept. With ',' as the separator, "1.234,56" gives "01234,56" and "1,2,3"
    // gives "01,23".
    for (const QChar c : shown) {
        if (c.isDigit()) {
            number += c;
        } else if (c == separator && !separatorSeen) {
            number += c;
            separatorSeen = true;
        }
    }
    double value = 0;
    try {
        value = strToFloat(number, moduleFormatSettings());
    } catch (const std::exception&) {
        value = 0; // only "0" followed by digits and one separator reaches here
    }
    // The sign counts only as the first character, and only when something besides the leading "0"
    // was kept, so a text of "-" alone returns 0.
    if (number.size() > 1 && shown.startsWith(u'-')) value = -value;
    return value;
}

void TNumEdit::setValue(double value) {
    setText(fixedText(value));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(std::uint8_t decimals) {
    // The value is parsed before decimals_ changes and is then rewritten with the new count. For
    // example, "3,14159" becomes "3,14" when the count is set to 2.
    const double value = Value();
    decimals_ = decimals;
    setValue(value);
}

void TNumEdit::setAlignment(Qt::Alignment alignment) {
    // Any vertical part of the argument is discarded; the text is always centred vertically.
    QLineEdit::setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    update();
}

void TNumEdit::setShowSeparator(bool show) {
    showSeparator_ = show;
    update();
}

QString TNumEdit::displayText() const {
    QString fixed = fixedText(Value());
    if (!showSeparator_) return fixed;
    return withThousands(fixed, decimalSeparator(), moduleFormatSettings().thousandSeparator);
}

bool TNumEdit::outOfRange() const {
    // Both bounds at zero turn the check off. A range with only one zero bound, such as 0 to 100,
    // is still checked.
    if (MinValue == 0 && MaxValue == 0) return false;
    const double value = Value();
    return value < MinValue || value > MaxValue;
}

void TNumEdit::refuseLeaving() {
    if (OnOutOfRange)
        OnOutOfRange();
    else
        beep();
    // Selecting everything lets the next keystroke replace the rejected value.
    selectAll();
}

bool TNumEdit::event(QEvent* event) {
    // Window shortcuts (Ctrl+letter) win over the edit's own bindings such as
    // undo, except copy, cut and paste, which the keystroke rules accept.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool clipboard =
            key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste);
        // QLineEdit's handling is skipped on purpose: it would claim the keystroke.
        if (!clipboard && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return QWidget::event(event); // NOLINT(bugprone-parent-virtual-call)
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    // keyDown is emitted for every key, including those passed on unfiltered.
    emit keyDown(event->key(), event->modifiers());
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Paste) || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys that type nothing (arrows, Delete, Enter) and backspace keep the edit's own handling.
    if (typed.size() != 1 || typed[0] < u' ' || typed[0] == QChar(0x7f)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The key is accepted before filtering, so a refused character is consumed here and not passed
    // on to the parent.
    event->accept();
    typeCharacter(typed[0]);
}

void TNumEdit::typeCharacter(QChar c) {
    const QChar separator = decimalSeparator();
    // Either ',' or '.' types the module's decimal separator.
    if (c == u',' || c == u'.') c = separator;
    if (!c.isDigit() && c != u'-' && c != separator) {
        beep();
        return;
    }
    const QString current = text();
    const int caret = cursorPosition();
    const bool selection = hasSelectedText();
    const bool allSelected = selection && selectedText() == current;

    // With a negative value and the caret before the sign, digits and separators are dropped
    // silently, with no beep. A '-' still toggles the sign.
    if (Value() < 0 && caret == 0 && !selection && c != u'-') return; // nothing goes before the sign
    if (c == separator && decimals_ == 0) {
        beep();
        return;
    }
    if (c == u'-' && !allSelected) {
        const double value = Value();
        // The caret keeps its distance from the end, so it stays after the same digit. For "12,50"
        // with the caret at 2, fromEnd is 3, so after "-12,50" the caret goes to 3.
        const int fromEnd = static_cast<int>(current.size()) - caret;
        if (value > 0)
            setText(u'-' + current);
        else if (value < 0)
            setText(current.mid(1));
        else
            return;
        setCursorPosition(static_cast<int>(text().size()) - fromEnd);
        return;
    }
    const qsizetype point = current.indexOf(separator);
    if (c == separator) {
        // A second separator only moves the caret past the one already there.
        if (point >= 0 && !allSelected) {
            setCursorPosition(static_cast<int>(point) + 1);
            return;
        }
        // Digits that would land past the allowed decimals are cut. For "123456" with the caret at
        // 2 and two decimals, the size of 6 is more than 4, so the text becomes "1234" and the
        // insert gives "12,34".
        if (point < 0 && current.size() > caret + decimals_) {
            setText(current.left(caret + decimals_));
            setCursorPosition(caret);
        }
    }
    // When the decimal part is full, typing inside it overwrites: the last character is dropped
    // and the digit goes in at the caret. For "1,25" with the caret at 2, typing 7 gives "1,72"
    // with the caret at 3. At the end there is no room, so it beeps.
    if (c.isDigit() && point >= 0 && caret > point && !selection && current.size() - point - 1 >= decimals_) {
        if (caret >= current.size()) {
            beep();
            return;
        }
        QString replaced = current.left(current.size() - 1);
        replaced.insert(caret, c);
        setText(replaced);
        setCursorPosition(caret + 1);
        return;
    }
    // Any selection is replaced here; the integer part has no length limit.
    insert(QString(c));
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The flag is set while focusOutEvent pulls the focus back, so that re-entry does not
    // reformat, reselect or emit entered again.
    if (retakingFocus_) return;
    // This rewrites the text in canonical form; for example, the design-time placeholder becomes
    // "0,00" with two decimals.
    setText(fixedText(Value()));
    selectAll();
    // After a mouse focus, the click itself would place the caret, so mousePressEvent selects
    // everything again once the click is done.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
    emit entered();
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) selectAll(); // a click that brings the focus selects everything
    selectOnClick_ = false;
}

bool TNumEdit::focusNextPrevChild(bool next) {
    // Tab and Backtab come here; returning true reports the move as handled, so the focus stays.
    if (hasFocus() && outOfRange()) {
        refuseLeaving();
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a menu is not leaving the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        update();
        return;
    }
    // Other ways out, such as a click on another control, take the focus back. A hidden or
    // disabled edit is let go even when out of range.
    if (outOfRange() && isVisible() && isEnabled()) {
        retakingFocus_ = true;
        setFocus(Qt::OtherFocusReason);
        retakingFocus_ = false;
        refuseLeaving();
        return;
    }
    update();
    // exited is emitted only when leaving is accepted.
    emit exited();
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    // While focused, the real text and caret are painted; without focus, the panel is drawn
    // through the style and the formatted value is drawn over it.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).marginsRemoved(textMargins());
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QString shown = displayText();
    const Qt::Alignment horizontal = Alignment();
    constexpr int kMargin = 2; // the edit's own inner margin
    QRect textArea = area;
    // Centred text gets no margin adjustment.
    if (horizontal & Qt::AlignRight)
        textArea.adjust(0, 0, -(kMargin + 1), 0);
    else if (horizontal & Qt::AlignLeft)
        textArea.adjust(kMargin, 0, 0, 0);
    painter.drawText(textArea, static_cast<int>(horizontal | Qt::AlignVCenter), shown);
}

} // namespace korva
