#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/exception.h"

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
