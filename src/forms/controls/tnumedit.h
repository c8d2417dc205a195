#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

namespace korva {

// The framework's numeric edit. While focused it is a plain edit whose
// keystrokes are filtered to a number (digits, one decimal separator, a sign
// that toggles); while not focused it paints the value with thousands
// separators. Leaving it with a value outside a set range is refused.
// The decimal separator is the module's format settings' one.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number shown: read by parsing the text (every character other than
    // digits and the first decimal separator is skipped; a leading "-" makes
    // it negative), written in fixed notation with Decimals digits.
    double Value() const;
    void setValue(double value);

    std::uint8_t Decimals() const { return decimals_; }
    void setDecimals(std::uint8_t decimals); // reformats the value

    // Horizontal alignment: Qt::AlignLeft, Qt::AlignRight (default) or Qt::AlignHCenter.
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void setAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    // Allowed range; both 0 means none.
    double MinValue = 0;
    double MaxValue = 0;

    // Raised when the focus would leave with the value out of range; without
    // it the control beeps. Either way the focus stays.
    std::function<void()> OnOutOfRange;

    // The value as painted while not focused.
    QString displayText() const;

signals:
    void entered();                                         // OnEnter
    void exited();                                          // OnExit: left normally
    void keyDown(int key, Qt::KeyboardModifiers modifiers); // OnKeyDown: before the key is typed

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString fixedText(double value) const;
    bool outOfRange() const;
    void refuseLeaving();
    // The keystroke filter for one typed character; true when handled here.
    void typeCharacter(QChar c);

    std::uint8_t decimals_ = 2;
    bool showSeparator_ = true;
    bool selectOnClick_ = false;
    bool retakingFocus_ = false;
};

} // namespace korva
