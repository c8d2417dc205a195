#include "display_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <optional>
#include <utility>

namespace korva::report {

namespace {

struct NumberPattern {
    bool grouping = false;
    int maxDecimals = 0;
    int minDecimals = 0;
    int minIntegerDigits = 0;
};

NumberPattern parsePattern(const QString& pattern) {
    const qsizetype dot = pattern.indexOf(u'.');
    const QStringView integerPart = dot < 0 ? QStringView(pattern) : QStringView(pattern).left(dot);
    const QStringView decimalPart = dot < 0 ? QStringView() : QStringView(pattern).mid(dot + 1);
    NumberPattern p;
    p.grouping = integerPart.contains(u',');
    for (QChar c : decimalPart) {
        if (c == u'0') {
            ++p.maxDecimals;
            p.minDecimals = p.maxDecimals;
        } else if (c == u'#')
            ++p.maxDecimals;
        else
            break;
    }
    for (QChar c : integerPart)
        if (c == u'0') ++p.minIntegerDigits;
    return p;
}

// A report formats column after column with the same few patterns.
const NumberPattern& cachedPattern(const QString& pattern) {
    thread_local std::optional<std::pair<QString, NumberPattern>> last;
    if (!last || last->first != pattern) last.emplace(pattern, parsePattern(pattern));
    return last->second;
}

struct Digits {
    const char* digits; // the whole part's digits, then the fraction's
    int whole;          // how many of them are the whole part's
};

// `magnitude` (finite, not negative) rounded half away from zero to `decimals`
// places, written into `room` (350 characters and the decimals). Rounding works
// on the shortest decimal text that reads back as the same double, so 2.0005
// (stored as 2.000499...) rounds up, and large values gain no digits they do
// not hold.
Digits roundedDigits(double magnitude, int decimals, char* room) {
    char text[400]; // the longest fixed-notation double (denormals) is under 330 characters
    const char* begin = text;
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed).ptr;
    const char* dot = std::find(begin, end, '.');
    const char* fraction = dot == end ? end : dot + 1;
    const auto fractionDigits = static_cast<int>(end - fraction);

    // room[0] stays free for a carry out of the highest digit.
    auto whole = static_cast<int>(dot - begin);
    char* digits = std::copy(begin, dot, room + 1) - whole;
    for (int i = 0; i < decimals; ++i) digits[whole + i] = i < fractionDigits ? fraction[i] : '0';
    bool carry = fractionDigits > decimals && fraction[decimals] >= '5';
    for (int i = whole + decimals - 1; carry && i >= 0; --i) {
        carry = digits[i] == '9';
        digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
    }
    if (!carry) return {digits, whole};
    room[0] = '1';
    return {room, whole + 1};
}

} // namespace

QString formatNumber(double value, const QString& pattern, const FormatSettings& fs) {
    if (!std::isfinite(value)) return QString::number(value);
    const NumberPattern& p = cachedPattern(pattern);
    char buffer[512];
    std::string longer; // only for patterns with more decimals than the buffer holds
    char* room = buffer;
    if (p.maxDecimals > 160) {
        longer.resize(352 + static_cast<std::size_t>(p.maxDecimals));
        room = longer.data();
    }
    const auto [digits, whole] = roundedDigits(std::fabs(value), p.maxDecimals, room);
    int wholeDigits = whole;
    const char* fraction = digits + wholeDigits;
    const bool isZero = std::all_of(digits, fraction + p.maxDecimals, [](char c) { return c == '0'; });

    int fractionDigits = p.maxDecimals;
    while (fractionDigits > p.minDecimals && fraction[fractionDigits - 1] == '0') --fractionDigits;
    if (wholeDigits == 1 && digits[0] == '0' && p.minIntegerDigits == 0) wholeDigits = 0;
    const int zeros = std::max(0, p.minIntegerDigits - wholeDigits); // leading zeros the pattern asks for
    const int integerLength = wholeDigits + zeros;

    QString text;
    text.reserve(integerLength + integerLength / 3 + fractionDigits + 2);
    if (value < 0 && !isZero) text += u'-';
    for (int i = 0; i < integerLength; ++i) {
        if (p.grouping && i > 0 && (integerLength - i) % 3 == 0) text += fs.thousandSeparator;
        text += QLatin1Char(i < zeros ? '0' : digits[i - zeros]);
    }
    if (fractionDigits > 0) {
        text += fs.decimalSeparator;
        text += QLatin1StringView(fraction, fractionDigits);
    }
    return text;
}

QString formatValue(const korva::Variant& value, const QString& format, const FormatSettings& fs) {
    if (value.isNull() || value.isEmpty()) return QString();
    if (format.isEmpty()) return value.toText(fs);
    if (value.kind() == korva::Variant::Kind::Date) return formatDateTime(format, value.toDateTime(fs), fs);
    if (value.isNumeric()) return formatNumber(value.toFloat(fs), format, fs);
    return value.toText(fs);
}

} // namespace korva::report
