#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/exception.h"
#include "platform/format_settings.h"

#include <ctime>

#include <gtest/gtest.h>

using korva::DateTime;

TEST(DateTime, DaysCountFromTheEpochWithTheTimeAsFraction) {
    EXPECT_DOUBLE_EQ(DateTime::fromDate(1899, 12, 30).days(), 0.0);
    EXPECT_DOUBLE_EQ(DateTime::fromDate(1900, 1, 1).days(), 2.0);
    EXPECT_DOUBLE_EQ(DateTime::fromParts(2000, 1, 1, 6, 0, 0).days(), 36526.25);
    EXPECT_EQ(DateTime(36526.25).toIso(), QStringLiteral("2000-01-01 06:00:00"));
}

TEST(DateTime, IsoRoundTripAndRejection) {
    const DateTime t = DateTime::fromIso(QStringLiteral("2026-12-16 23:59:59"));
    EXPECT_EQ(t.toIso(), QStringLiteral("2026-12-16 23:59:59"));
    EXPECT_EQ(DateTime::fromIso(QStringLiteral("2026-12-16")).toIso(true), QStringLiteral("2026-12-16"));
    EXPECT_THROW(DateTime::fromIso(QStringLiteral("16/12/2026")), korva::EConvertError);
    EXPECT_THROW(DateTime::fromIso(QStringLiteral("2026-13-01")), korva::EConvertError);
}

TEST(Clock, ScopedTestClockIsWhatTheModuleReads) {
    korva::TestClock clock(DateTime::fromParts(2024, 5, 1, 12, 0, 0));
    {
        korva::ScopedClock scope(clock);
        EXPECT_EQ(korva::localClock().now(), DateTime::fromParts(2024, 5, 1, 12, 0, 0));
        clock.advanceDays(0.125);
        EXPECT_EQ(korva::localClock().now().toIso(), QStringLiteral("2024-05-01 15:00:00"));
    }
    EXPECT_NE(&korva::localClock(), &clock);
}

// Midnight of 4 November 2018 never happened in São Paulo (the clocks jumped
// to 01:00), yet it is a date the database holds like any other: dates here
// carry no zone, so the machine's daylight-saving gaps must not touch them.
// Sets the machine's time zone for one test and puts the old one back on every way out.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : saved_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (saved_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved_);
        tzset();
    }

private:
    QByteArray saved_;
};

TEST(DateTime, ADaylightSavingGapOfTheMachineDoesNotTouchDates) {
    ScopedTimeZone saoPaulo("America/Sao_Paulo");
    const DateTime midnight = DateTime::fromDate(2018, 11, 4);
    EXPECT_DOUBLE_EQ(midnight.days(), 43408.0);
    EXPECT_EQ(midnight.toIso(), QStringLiteral("2018-11-04 00:00:00"));
    EXPECT_TRUE(midnight.isMidnight());
    const DateTime halfPast = DateTime::fromIso(QStringLiteral("2018-11-04 00:30:00"));
    EXPECT_DOUBLE_EQ(halfPast.days(), 43408.0 + 1.0 / 48);
    EXPECT_EQ(korva::dateTimeToStr(halfPast, korva::FormatSettings()), QStringLiteral("04/11/2018 00:30:00"));
    EXPECT_EQ(DateTime::fromQDate(QDate(2018, 11, 4)), midnight);
}
