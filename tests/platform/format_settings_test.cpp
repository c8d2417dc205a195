#include "platform/exception.h"
#include "platform/format_settings.h"

#include <gtest/gtest.h>

using namespace korva;

TEST(FormatSettings, ScopedSettingsReplaceAndRestoreBothCopies) {
    // A copy: what the settings were before the scopes below change them.
    const FormatSettings before = moduleFormatSettings(); // NOLINT(performance-unnecessary-copy-initialization)
    {
        FormatSettings comma;
        comma.decimalSeparator = u',';
        FormatSettings regional = comma;
        regional.shortDateFormat = QStringLiteral("yyyy-mm-dd");
        regional.dateSeparator = u'-';
        ScopedFormatSettings scope(comma, regional);
        EXPECT_EQ(moduleFormatSettings().decimalSeparator, u',');
        EXPECT_EQ(formatFloatGeneral(2.5, moduleFormatSettings()), QStringLiteral("2,5"));
        EXPECT_EQ(dateTimeToStr(DateTime::fromDate(2024, 1, 2), regionalFormatSettings()),
                  QStringLiteral("2024-01-02"));
    }
    EXPECT_EQ(moduleFormatSettings().decimalSeparator, before.decimalSeparator);
    EXPECT_EQ(moduleFormatSettings().shortDateFormat, before.shortDateFormat);
}

// The module writes dates day first with a four-digit year, and reads back
// what it writes as the same date (the separator is the locale's).
TEST(FormatSettings, ModuleDatesAreWrittenDayFirstAndReadBackUnchanged) {
    const FormatSettings& fs = moduleFormatSettings();
    const auto dayFirst = [&fs](const char* first, const char* second, const char* year) {
        return QStringList{QString::fromLatin1(first), QString::fromLatin1(second), QString::fromLatin1(year)}.join(
            fs.dateSeparator);
    };
    const struct {
        DateTime value;
        QString text;
    } cases[] = {
        {DateTime::fromDate(2024, 3, 5), dayFirst("05", "03", "2024")},
        {DateTime::fromDate(2024, 12, 31), dayFirst("31", "12", "2024")},
        {DateTime::fromDate(2024, 2, 29), dayFirst("29", "02", "2024")},
        {DateTime::fromDate(1999, 1, 10), dayFirst("10", "01", "1999")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(dateTimeToStr(c.value, fs), c.text);
        EXPECT_EQ(strToDateTime(c.text, fs), c.value);
    }
    const DateTime withTime = DateTime::fromParts(2024, 3, 5, 10, 30, 15);
    EXPECT_EQ(strToDateTime(dateTimeToStr(withTime, fs), fs), withTime);
    // 12/31: a month first reading fails instead of giving another date.
    EXPECT_THROW(strToDateTime(dayFirst("12", "31", "2024"), fs), EConvertError);
}

TEST(FormatSettings, RegionalSettingsComeFromTheLocale) {
    const FormatSettings br = FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(br.decimalSeparator, u',');
    EXPECT_EQ(br.thousandSeparator, u'.');
    EXPECT_EQ(formatDateTime(br.shortDateFormat, DateTime::fromDate(2024, 3, 5), br), QStringLiteral("05/03/2024"));
    const FormatSettings c = FormatSettings::fromLocale(QLocale::c()); // short date "d MMM yyyy"
    EXPECT_EQ(c.dateSeparator, u'/');
    EXPECT_EQ(formatDateTime(c.shortDateFormat, DateTime::fromDate(2024, 6, 1), c), QStringLiteral("01/06/2024"));
    const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, u'.');
    EXPECT_EQ(formatDateTime(us.shortDateFormat, DateTime::fromDate(2024, 3, 5), us), QStringLiteral("3/5/24"));
}

TEST(FormatSettings, DateTimeFormatLetters) {
    FormatSettings fs;
    fs.dateSeparator = u'.';
    const DateTime t = DateTime::fromParts(2024, 7, 9, 8, 5, 3);
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy hh:nn", "09.07.2024 08:05"},
        {"DD/MM/YYYY", "09.07.2024"},
        {"d/m/yy", "9.7.24"},
        {"hh:mm:ss", "08:05:03"}, // m after an hour is minutes
        {"\"Emitido em\" dd", "Emitido em 09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), t, fs), QString::fromUtf8(c.expected));
    }
}

TEST(FormatSettings, GeneralNumbersAsQtWritesThem) {
    FormatSettings fs;
    fs.decimalSeparator = u',';
    const struct {
        double value;
        int precision;
        const char* expected;
    } cases[] = {
        {2522, 15, "2522"},
        {-2522, 15, "-2522"},
        {0, 15, "0"},
        {-0.0, 15, "0"},
        {999999999999999, 15, "999999999999999"},
        {1e15, 15, "1E15"},
        {123456789012345678.0, 15, "1,23456789012346E17"},
        {9999999, 7, "9999999"},
        {12345678, 7, "1,234568E7"},
        {0.25, 15, "0,25"},
        {1e-7, 15, "1E-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatFloatGeneral(c.value, fs, c.precision), QString::fromLatin1(c.expected));
    }
}

TEST(FormatSettings, StrToDateTimeRejectsImpossibleDates) {
    const FormatSettings fs;
    EXPECT_EQ(strToDateTime(QStringLiteral("01/02/2024 10:30"), fs), DateTime::fromParts(2024, 2, 1, 10, 30, 0));
    EXPECT_THROW(strToDateTime(QStringLiteral("30/02/2024"), fs), EConvertError);
    EXPECT_THROW(strToDateTime(QStringLiteral("hoje"), fs), EConvertError);
}
