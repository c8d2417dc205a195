#include "date_time.h"

#include "exception.h"

#include <cmath>

namespace korva {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsecPerDay = 86400000.0;
} // namespace

DateTime DateTime::fromDate(int year, int month, int day) {
    return fromParts(year, month, day, 0, 0, 0);
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                             int msec) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("Invalid date or time: %1-%2-%3 %4:%5:%6")
                                .arg(year).arg(month).arg(day).arg(hour).arg(minute).arg(second));
    return fromQDateTime(QDateTime(date, time));
}

DateTime DateTime::fromQDate(const QDate& value) { return fromQDateTime(QDateTime(value, QTime(0, 0))); }

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    if (!value.isValid())
        throw EConvertError(QStringLiteral("Invalid date-time value"));
    const double wholeDays = static_cast<double>(kEpoch.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / kMsecPerDay;
    // Before the epoch the fraction counts away from zero, as in the original clock arithmetic.
    return DateTime(wholeDays >= 0 ? wholeDays + fraction : wholeDays - fraction);
}

DateTime DateTime::fromIso(const QString& text) {
    const QString t = text.trimmed();
    QDateTime dt;
    if (t.size() == 10)
        dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    else if (t.size() == 19 && (t[10] == u' ' || t[10] == u'T'))
        dt = QDateTime::fromString(t.left(10) + u'T' + t.mid(11), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    else if (t.size() > 19 && (t[10] == u' ' || t[10] == u'T') && t[19] == u'.')
        dt = QDateTime::fromString(t.left(10) + u'T' + t.mid(11, 12).leftJustified(12, u'0').left(12),
                                   QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (!dt.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date (expected YYYY-MM-DD)").arg(text));
    return fromQDateTime(dt);
}

QDateTime DateTime::toQDateTime() const {
    const double whole = std::trunc(days_);
    const double fraction = std::fabs(days_ - whole);
    qint64 msec = std::llround(fraction * kMsecPerDay);
    QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    if (msec >= static_cast<qint64>(kMsecPerDay)) {
        date = date.addDays(1);
        msec -= static_cast<qint64>(kMsecPerDay);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msec)));
}

QDate DateTime::date() const { return toQDateTime().date(); }
QTime DateTime::time() const { return toQDateTime().time(); }
bool DateTime::isMidnight() const { return time() == QTime(0, 0); }

QString DateTime::toIso(bool dateOnly) const {
    const QDateTime dt = toQDateTime();
    return dateOnly ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                    : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace korva
