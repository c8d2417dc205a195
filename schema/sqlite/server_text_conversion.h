#pragma once

#include <QString>

#include <optional>

// How the host's server reads numbers and dates that arrive as text (the
// module sends filter-list values in their text form and the server converts
// them under its session settings).
namespace korva::schema {

// "1234", "-12.5", "12,5", "1,5E3", " 7 ": one optional sign, digits with at
// most one decimal separator ('.' or ','), an optional exponent. Thousands
// separators are refused: "1.234,5" is ambiguous. Empty when not a number.
std::optional<double> numberFromServerText(const QString& text);

// "dd/mm/yyyy" with an optional " hh:mm" or " hh:mm:ss" (day, month and hour
// may have one digit), or ISO "yyyy-mm-dd" with an optional " hh:mm:ss" or
// "Thh:mm:ss". Gives 'YYYY-MM-DD HH:MM:SS'; empty when not a valid date.
std::optional<QString> isoDateFromServerText(const QString& text);

} // namespace korva::schema
