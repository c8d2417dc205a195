#pragma once

#include "platform/format_settings.h"
#include "platform/variant.h"

#include <QString>

namespace korva::report {

// Formats a number with a pattern of the form "#,##0.000": a "," in the
// integer part asks for thousands separators, the digits after "." give the
// decimals ("0" always shown, "#" only when not zero). Separators come from `fs`.
// Rounds half away from zero.
QString formatNumber(double value, const QString& pattern, const FormatSettings& fs);

// The text a data element prints for `value`: empty for null; numbers through
// formatNumber and dates through korva::formatDateTime when a format is given,
// otherwise the value's own text form.
QString formatValue(const korva::Variant& value, const QString& format, const FormatSettings& fs);

} // namespace korva::report
