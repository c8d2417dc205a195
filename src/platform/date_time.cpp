/*
 * Converts between DateTime's day count from 1899-12-30 and Qt's date and time by plain
 * arithmetic. The constructors validate their input, throw EConvertError, then go through
 * fromDateAndTime. The readers go through split, which rebuilds the date from the whole days and
 * the time from the rounded fraction.
 */
#include "date_time.h"

#include "exception.h"

#include <cmath>

namespace korva {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsecPerDay = 86400000.0;
} // namespace

DateTime DateTime::fromDateAndTime(const QDate& date, const QTime& time) {
    const double wholeDays = static_cast<double>(kEpoch.daysTo(date));
    // For example, 18:00 is 64800000 / 86400000 = 0.75. The day before the epoch at 06:00 gives -1
    // - 0.25 = -1.25.
    const double fraction = time.msecsSinceStartOfDay() / kMsecPerDay;
    // Before the epoch the fraction counts away from zero, as in the original clock arithmetic.
    return DateTime(wholeDays >= 0 ? wholeDays + fraction : wholeDays - fraction);
}

DateTime DateTime::fromDate(int year, int month, int day) { return fromParts(year, month, day, 0, 0, 0); }

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int msec) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // The message shows neither the milliseconds nor which part was invalid.
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("Invalid date or time: %1-%2-%3 %4:%5:%6")
                                .arg(year)
                                .arg(month)
                                .arg(day)
                                .arg(hour)
                                .arg(minute)
                                .arg(second));
    return fromDateAndTime(date, time);
}

DateTime DateTime::fromQDate(const QDate& value) {
    if (!value.isValid()) throw EConvertError(QStringLiteral("Invalid date-time value"));
    return fromDateAndTime(value, QTime(0, 0));
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    if (!value.isValid()) throw EConvertError(QStringLiteral("Invalid date-time value"));
    return fromDateAndTime(value.date(), value.time());
}

DateTime DateTime::fromIso(const QString& text) {
    // Date and time are read apart: a zoned QDateTime would refuse a time that
    // falls in a daylight-saving gap of the machine, and these values have no zone.
    const QString t = text.trimmed();
    QDate date;
    QTime time(0, 0);
    // Only three shapes are read: 10 characters for a date, 19 with a space or T separator, and
    // longer with a dot at 19.
    if (t.size() == 10) {
        date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    } else if (t.size() == 19 && (t[10] == u' ' || t[10] == u'T')) {
        date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        time = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
    } else if (t.size() > 19 && (t[10] == u' ' || t[10] == u'T') && t[19] == u'.') {
        date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        // The fraction is padded or cut to three digits: "12:30:45.5" reads as "12:30:45.500", and
        // "12:30:45.123456" reads as "12:30:45.123".
        time = QTime::fromString(t.mid(11, 12).leftJustified(12, u'0').left(12), QStringLiteral("HH:mm:ss.zzz"));
    }
    // Text matching no shape leaves the date invalid, so it throws here too.
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date (expected YYYY-MM-DD)").arg(text));
    return fromDateAndTime(date, time);
}

void DateTime::split(QDate& date, QTime& time) const {
    // Truncating toward zero and taking the absolute fraction mirrors fromDateAndTime's sign
    // convention: -1.25 gives whole -1 and fraction 0.25, so the day before the epoch at 06:00.
    const double whole = std::trunc(days_);
    const double fraction = std::fabs(days_ - whole);
    qint64 msec = std::llround(fraction * kMsecPerDay);
    date = kEpoch.addDays(static_cast<qint64>(whole));
    // Rounding can reach a full day, for example a fraction a hair under 1. The value then carries
    // to midnight of the following day, since QTime cannot hold 24:00.
    if (msec >= static_cast<qint64>(kMsecPerDay)) {
        date = date.addDays(1);
        msec -= static_cast<qint64>(kMsecPerDay);
    }
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(msec));
}

QDateTime DateTime::toQDateTime() const {
    QDate d;
    QTime t;
    split(d, t);
    return QDateTime(d, t);
}

QDate DateTime::date() const {
    QDate d;
    QTime t;
    split(d, t);
    return d;
}

QTime DateTime::time() const {
    QDate d;
    QTime t;
    split(d, t);
    return t;
}

// This compares the rounded time, so a value within half a millisecond of midnight counts.
bool DateTime::isMidnight() const { return time() == QTime(0, 0); }

QString DateTime::toIso(bool dateOnly) const {
    QDate d;
    QTime t;
    split(d, t);
    const QString day = d.toString(QStringLiteral("yyyy-MM-dd"));
    // Milliseconds are dropped from the text.
    return dateOnly ? day : day + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace korva
