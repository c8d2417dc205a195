#pragma once

#include "date_time.h"
#include "scoped_override.h"

#include <QChar>
#include <QLocale>
#include <QString>

#include <optional>

namespace korva {

// The run-time format settings used to turn numbers and dates into text and
// back. Two copies exist: the regional settings of the system, read once at
// load, and the module's own copy, which starts from the regional settings and
// then gets the short date format "dd/mm/yyyy". Date and time formats use the
// usual letters of the original platform: d m yy yyyy for dates, h n s z for
// time ("m" right after an hour means minutes), "/" and ":" for the separators.
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';

    static FormatSettings fromLocale(const QLocale& locale);
};

// The module's settings (short date "dd/mm/yyyy" over the regional ones).
const FormatSettings& moduleFormatSettings();
// The regional settings as the system gave them at load.
const FormatSettings& regionalFormatSettings();
// Sets the module's short date format; the load routine calls this.
void setModuleShortDateFormat(const QString& format);

// Replaces both copies for the lifetime of the object, so that a test runs
// with, say, "," as decimal separator whatever the machine's locale.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& module, std::optional<FormatSettings> regional = std::nullopt);

private:
    ScopedOverride<FormatSettings> module_;
    ScopedOverride<FormatSettings> regional_;
};

// General notation with up to `precision` significant digits and the
// settings' decimal separator: 1234, 0,5, 1,5E20.
QString formatFloatGeneral(double value, const FormatSettings& fs, int precision = 15);
// Formats a date-time with the letters described above; text in double or
// single quotes is copied as it stands.
QString formatDateTime(const QString& format, DateTime value, const FormatSettings& fs);
// The short date, followed by the long time unless the time is midnight.
QString dateTimeToStr(DateTime value, const FormatSettings& fs);
// Digits with an optional sign, decimal separator and exponent; anything else throws EConvertError.
double strToFloat(const QString& text, const FormatSettings& fs);
// A date in the short date format, optionally followed by a time; throws EConvertError otherwise.
DateTime strToDateTime(const QString& text, const FormatSettings& fs);

} // namespace korva
