#pragma once

#include <QFrame>

class QCalendarWidget;
class QToolButton;

namespace korva {

class DateEdit;

// The calendar drop-down of a date edit, as desktop date fields have: a
// button at the box's right end, Alt+Down or F4 in the box open a month
// calendar under it on the box's date (today's when the box holds none).
// A click on a day, or Enter, writes that day into the box and closes the
// calendar; Esc or a click outside closes it and changes nothing. The box
// keeps its mask and its typing; the button takes no focus.
class CalendarioPopup final : public QFrame {
    Q_OBJECT
public:
    // Opens the calendar under `edit`; it deletes itself when it closes.
    static CalendarioPopup* abre(DateEdit* edit);

    QCalendarWidget* calendario() const { return calendario_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit CalendarioPopup(DateEdit* edit);
    void escolhe(const QDate& dia);

    DateEdit* edit_;
    QCalendarWidget* calendario_;
};

// Gives `edit` its drop-down button and keys; called once by the edit.
QToolButton* instalaCalendario(DateEdit* edit);

} // namespace korva
