/*
 * Keeps two process-wide format settings, the module's and the regional one, both taken from the
 * system locale on first use, with the module's short date fixed to dd/mm/yyyy. fromLocale
 * rewrites Qt's date and time patterns into this module's letters (m for month, n for minute) and
 * turns their separators into "/" and ":". formatDateTime walks such a pattern in runs of one
 * letter and puts in the configured separators. strToFloat and strToDateTime read text back with
 * the same settings and throw EConvertError on text they cannot read.
 */
#include "format_settings.h"

#include "exception.h"

#include <QRegularExpression>

#include <cmath>

namespace korva {

namespace {

// Qt's date pattern letters to the ones used here (M->m for months, m->n for minutes).
QString fromQtPattern(const QString& qt) {
    QString out;
    bool quoted = false;
    for (QChar c : qt) {
        // A quote toggles literal mode and is written as a double quote, which formatDateTime
        // treats as quoting; text inside is copied unchanged.
        if (c == u'\'') {
            quoted = !quoted;
            out += u'"';
            continue;
        }
        if (quoted) {
            out += c;
            continue;
        }
        // AM/PM and time-zone letters are dropped, which can leave a stray blank that the final
        // trimmed() removes: "h:mm:ss a" becomes "h:nn:ss".
        if (c == u'M')
            out += u'm';
        else if (c == u'm')
            out += u'n';
        else if (c == u'H')
            out += u'h';
        else if (c == u'a' || c == u'A' || c == u't')
            continue;
        else
            out += c;
    }
    return out.trimmed();
}

// Locale separators, but the short date is dd/mm/yyyy whatever the locale says. Function-local
// static, so it is built once, on first use.
FormatSettings& moduleStore() {
    static FormatSettings settings = [] {
        FormatSettings fs = FormatSettings::fromLocale(QLocale::system());
        fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
        return fs;
    }();
    return settings;
}

// Follows the system locale fully, with no override.
FormatSettings& regionalStore() {
    static FormatSettings settings = FormatSettings::fromLocale(QLocale::system());
    return settings;
}

} // namespace

FormatSettings FormatSettings::fromLocale(const QLocale& locale) {
    FormatSettings fs;
    const QString dec = locale.decimalPoint();
    const QString grp = locale.groupSeparator();
    // Qt gives the separators as strings; only their first character is kept, with "." and ","
    // when a string is empty.
    fs.decimalSeparator = dec.isEmpty() ? QChar(u'.') : dec.at(0);
    fs.thousandSeparator = grp.isEmpty() ? QChar(u',') : grp.at(0);
    fs.shortDateFormat = fromQtPattern(locale.dateFormat(QLocale::ShortFormat));
    // Only the part before the first blank is kept: Qt's "h:mm:ss AP" becomes "h:nn:ss P" and then
    // "h:nn:ss".
    fs.longTimeFormat = fromQtPattern(locale.timeFormat(QLocale::LongFormat)).section(u' ', 0, 0);
    // Only a real separator counts: locales whose short date spells the
    // month ("d MMM yyyy") keep "/" rather than a blank.
    for (QChar c : fs.shortDateFormat)
        if (!c.isLetter()) {
            if (c == u'/' || c == u'-' || c == u'.') fs.dateSeparator = c;
            break;
        }
    for (QChar c : fs.longTimeFormat)
        if (!c.isLetter()) {
            // As for the date, only the first non-letter is looked at, and anything but ":" or "."
            // leaves timeSeparator as it was.
            if (c == u':' || c == u'.') fs.timeSeparator = c;
            break;
        }
    // Our letters want the separators written as "/" and ":". A short date
    // that spells the month or has no separator ("d MMM yyyy" of the C
    // locale) cannot be read back by a server, so it becomes day/month/year.
    fs.shortDateFormat.replace(fs.dateSeparator, u'/');
    // Example: "dd.MM.yy" becomes "dd.mm.yy" with separator ".", then "dd/mm/yy", which is kept;
    // "d MMM yyyy" becomes "d mmm yyyy" and is replaced.
    if (fs.shortDateFormat.contains(QStringLiteral("mmm"), Qt::CaseInsensitive) || !fs.shortDateFormat.contains(u'/'))
        fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.longTimeFormat.replace(fs.timeSeparator, u':');
    // An empty time pattern, when no letters survive, falls back to hh:nn:ss.
    if (fs.longTimeFormat.isEmpty()) fs.longTimeFormat = QStringLiteral("hh:nn:ss");
    return fs;
}

const FormatSettings& moduleFormatSettings() { return moduleStore(); }
const FormatSettings& regionalFormatSettings() { return regionalStore(); }
void setModuleShortDateFormat(const QString& format) { moduleStore().shortDateFormat = format; }

// Without a regional override, the regional store takes the module values too.
ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& module, std::optional<FormatSettings> regional)
    : module_(moduleStore(), module), regional_(regionalStore(), regional ? *regional : module) {}

QString formatFloatGeneral(double value, const FormatSettings& fs, int precision) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Whole numbers with fewer digits than the precision read the same in 'g'
    // notation as integers; they are most of a report's numbers (codes, ids)
    // and the integer path avoids the exact-rounding fallback of 'g'.
    static constexpr double kLimits[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The precision bounds keep the kLimits index in range. Example: 1234.0 at precision 15 is
    // below 1e15 and prints "1234"; at precision 3 it is not below 1e3 and takes the 'g' path,
    // giving "1.23E3".
    if (precision > 0 && precision <= 15 && value == std::trunc(value) && std::fabs(value) < kLimits[precision])
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', precision);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // 1.5e+20 -> 1.5E20, 1e-07 -> 1E-7
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        QString sign;
        if (exponent.startsWith(u'+'))
            exponent.remove(0, 1);
        else if (exponent.startsWith(u'-')) {
            sign = QStringLiteral("-");
            exponent.remove(0, 1);
        }
        while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
        text = mantissa + u'E' + sign + exponent;
    }
    // Only the decimal point is localized; no thousand separators are put in.
    text.replace(u'.', fs.decimalSeparator);
    return text;
}

namespace {

// `v` in at least `width` digits, zeros in front, appended without temporaries
// (a report formats a date on every line).
void appendPadded(QString& out, int v, int width) {
    // Negative values go through QString::number, because the digit loop below handles only v >=
    // 0.
    if (v < 0) {
        out += QString::number(v).rightJustified(width, u'0');
        return;
    }
    // Twelve chars hold the ten digits of any non-negative int.
    char digits[12];
    int n = 0;
    // Digits come out lowest first and are appended in reverse after the zero padding: 7 at width
    // 2 gives "07", while 2024 at width 2 stays "2024".
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = n; i < width; ++i) out += u'0';
    while (n > 0) out += QLatin1Char(digits[--n]);
}

} // namespace

QString formatDateTime(const QString& format, DateTime value, const FormatSettings& fs) {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    out.reserve(format.size() + 8);
    // An m right after an h means minutes, as in "hh:mm"; any other letter clears this, and
    // separators and literal characters leave it as it is.
    bool lastWasHour = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        // Quoted text, with either quote, is copied without its quotes; an unclosed quote runs to
        // the end of the pattern.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The run is counted regardless of case, so "dd" and "DD" are both one day field of width
        // 2.
        qsizetype run = 1;
        while (i + run < n && format[i + run].toLower() == lower) ++run;
        switch (lower.unicode()) {
        case u'd':
            appendPadded(out, d.day(), run >= 2 ? 2 : 1);
            lastWasHour = false;
            break;
        case u'm':
            appendPadded(out, lastWasHour ? t.minute() : d.month(), run >= 2 ? 2 : 1);
            lastWasHour = false;
            break;
        // A run of three or more y gives four digits of the year; y or yy gives the last two, so
        // 2024 prints "24".
        case u'y':
            if (run >= 3)
                appendPadded(out, d.year(), 4);
            else
                appendPadded(out, d.year() % 100, 2);
            lastWasHour = false;
            break;
        case u'h':
            appendPadded(out, t.hour(), run >= 2 ? 2 : 1);
            lastWasHour = true;
            break;
        case u'n':
            appendPadded(out, t.minute(), run >= 2 ? 2 : 1);
            lastWasHour = false;
            break;
        case u's':
            appendPadded(out, t.second(), run >= 2 ? 2 : 1);
            lastWasHour = false;
            break;
        // zzz gives milliseconds in three digits; shorter runs are not padded.
        case u'z':
            appendPadded(out, t.msec(), run >= 3 ? 3 : 1);
            lastWasHour = false;
            break;
        case u'/':
            for (qsizetype k = 0; k < run; ++k) out += fs.dateSeparator;
            break;
        case u':':
            for (qsizetype k = 0; k < run; ++k) out += fs.timeSeparator;
            break;
        // Any other character, letter or not, is copied as written, the whole run at once.
        default: out += format.mid(i, run); break;
        }
        i += run;
    }
    return out;
}

// The time is added only when it is not midnight, so a date alone prints as the short date.
QString dateTimeToStr(DateTime value, const FormatSettings& fs) {
    QString text = formatDateTime(fs.shortDateFormat, value, fs);
    if (!value.isMidnight()) text += u' ' + formatDateTime(fs.longTimeFormat, value, fs);
    return text;
}

double strToFloat(const QString& text, const FormatSettings& fs) {
    const QString t = text.trimmed();
    QString sep = QRegularExpression::escape(QString(fs.decimalSeparator));
    // The pattern allows a sign, digits with an optional fraction or a fraction alone, and an
    // exponent; there are no thousand separators. With ",": "-1,5e3" matches, becomes "-1.5e3" and
    // reads as -1500.
    static const QString tmpl = QStringLiteral(R"(^[+-]?(\d+(%1\d*)?|%1\d+)([eE][+-]?\d+)?$)");
    const QRegularExpression re(tmpl.arg(sep));
    if (t.isEmpty() || !re.match(t).hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    QString c = t;
    c.replace(fs.decimalSeparator, u'.');
    bool ok = false;
    // The C locale reads the text once the separator is turned into a point, whatever the system
    // locale is.
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

DateTime strToDateTime(const QString& text, const FormatSettings& fs) {
    const QString t = text.trimmed();
    // Order of day, month and year as the short date format gives it.
    QList<QChar> order;
    // Example: "yyyy-mm-dd" gives the order y, m, d; a format without all three letters falls back
    // to day, month, year.
    for (QChar c : fs.shortDateFormat) {
        const QChar l = c.toLower();
        if ((l == u'd' || l == u'm' || l == u'y') && !order.contains(l)) order.append(l);
    }
    if (order.size() != 3) order = {u'd', u'm', u'y'};
    const QString sep = QRegularExpression::escape(QString(fs.dateSeparator));
    const QString tsep = QRegularExpression::escape(QString(fs.timeSeparator));
    // Three digit groups joined by the date separator, then optionally, after whitespace, hours
    // and minutes with optional seconds.
    const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,4})%1(\d{1,2})%1(\d{1,4})(?:\s+(\d{1,2})%2(\d{1,2})(?:%2(\d{1,2}))?)?$)")
            .arg(sep, tsep));
    const auto m = re.match(t);
    if (!m.hasMatch()) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    int day = 0, month = 0, year = 0;
    // A year written with one or two digits becomes 2000 plus it, so "24" gives 2024 while "1999"
    // stays 1999.
    for (int i = 0; i < 3; ++i) {
        const int v = m.captured(i + 1).toInt();
        if (order[i] == u'd')
            day = v;
        else if (order[i] == u'm')
            month = v;
        else
            year = m.captured(i + 1).size() <= 2 ? 2000 + v : v;
    }
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // An EConvertError from fromParts is replaced by one that names the text as it was given.
    try {
        return DateTime::fromParts(year, month, day, hour, minute, second);
    } catch (const EConvertError&) { throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text)); }
}

} // namespace korva
