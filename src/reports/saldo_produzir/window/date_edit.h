#pragma once

#include "platform/date_time.h"

#include <QLineEdit>

namespace korva {

// The masked date input of the module's windows: "dd/mm/yyyy", no time part.
// A blank box means no date, which reads as day zero (the empty date value),
// so a caller can tell "not given" from a real date. A box holding only part
// of a date, or a day that is not in the calendar, reads as no date too.
// A calendar drops down from it (see calendario_popup.h).
class DateEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // Day zero when the box holds no complete calendar date.
    DateTime date() const;
    // Shows `date`; day zero or less clears the box.
    void setDate(const DateTime& date);
    // True when every position of the mask is blank.
    bool isBlank() const;
};

} // namespace korva
