/*
 * A QLineEdit masked to dd/MM/yyyy that reads and writes DateTime values, with day zero standing
 * for no date.
 */
#include "date_edit.h"

#include "calendario_popup.h"

#include <QDate>

namespace korva {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    instalaCalendario(this);
}

bool DateEdit::isBlank() const {
    QString digits = text();
    // With the separators removed only the typed positions remain, so a box showing just the mask
    // counts as blank.
    digits.remove(u'/');
    return digits.trimmed().isEmpty();
}

DateTime DateEdit::date() const {
    const QDate d = QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return DateTime();
    return DateTime::fromQDate(d);
}

void DateEdit::setDate(const DateTime& date) {
    if (date.days() <= 0) {
        clear();
        return;
    }
    setText(date.toQDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace korva
