#pragma once

#include <QDateTime>

#include <compare>

namespace korva {

// A date and time as days since 1899-12-30 plus the fraction of the day, the
// form in which the module compares clocks and stores dates. Values are local
// times without a zone.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    static DateTime fromDate(int year, int month, int day);
    static DateTime fromParts(int year, int month, int day, int hour, int minute, int second, int msec = 0);
    static DateTime fromQDateTime(const QDateTime& value);
    static DateTime fromQDate(const QDate& value);
    // Accepts "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DDTHH:MM:SS";
    // throws EConvertError for anything else.
    static DateTime fromIso(const QString& text);

    constexpr double days() const { return days_; }
    QDateTime toQDateTime() const;
    QDate date() const;
    QTime time() const;
    bool isMidnight() const;
    // "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" when asked for the date only.
    QString toIso(bool dateOnly = false) const;

    constexpr DateTime addDays(double days) const { return DateTime(days_ + days); }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    // Days and fraction of a valid date and time, by arithmetic: no zone, so
    // no daylight-saving gap of the machine can refuse or shift the value.
    static DateTime fromDateAndTime(const QDate& date, const QTime& time);
    void split(QDate& date, QTime& time) const;

    double days_ = 0.0;
};

} // namespace korva
