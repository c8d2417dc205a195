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

// The digits of `magnitude` (not negative) rounded half away from zero to
// `decimals` places, as "123" or "123.450". Rounding works on the shortest
// decimal text that reads back as the same double, so 2.0005 (stored as
// 2.000499...) rounds up, and large values gain no digits they do not hold.
QString roundedDigits(double magnitude, int decimals) {
    if (!std::isfinite(magnitude)) return QString::number(magnitude);
    char buffer[512]; // the longest fixed-notation double (denormals) is under 330 characters
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    std::string digits(buffer, written.ptr);
    const std::size_t dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    bool carry = false;
    if (fraction.size() > static_cast<std::size_t>(decimals)) {
        carry = fraction[decimals] >= '5';
        fraction.resize(decimals);
    }
    fraction.append(decimals - fraction.size(), '0');
    for (auto* part : {&fraction, &whole}) {
        for (auto it = part->rbegin(); carry && it != part->rend(); ++it) {
            carry = *it == '9';
            *it = carry ? '0' : static_cast<char>(*it + 1);
        }
    }
    if (carry) whole.insert(whole.begin(), '1');
    return QString::fromLatin1(decimals > 0 ? whole + '.' + fraction : whole);
}

} // namespace

QString formatNumber(double value, const QString& pattern, const FormatSettings& fs) {
    const NumberPattern& p = cachedPattern(pattern);
    const bool grouping = p.grouping;
    const int maxDecimals = p.maxDecimals;
    const int minDecimals = p.minDecimals;
    const int minIntegerDigits = p.minIntegerDigits;

    const QString digits = roundedDigits(std::fabs(value), maxDecimals);

    QString intDigits = maxDecimals > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    QString fraction = maxDecimals > 0 ? digits.mid(digits.indexOf(u'.') + 1) : QString();
    while (fraction.size() > minDecimals && fraction.endsWith(u'0')) fraction.chop(1);
    if (intDigits == QStringLiteral("0") && minIntegerDigits == 0) intDigits.clear();
    while (intDigits.size() < minIntegerDigits) intDigits.prepend(u'0');

    if (grouping)
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3) intDigits.insert(i, fs.thousandSeparator);

    QString text = intDigits;
    if (!fraction.isEmpty()) text += fs.decimalSeparator + fraction;
    const bool isZero = !std::any_of(digits.cbegin(), digits.cend(), [](QChar c) { return c > u'0' && c <= u'9'; });
    if (value < 0 && !isZero) text.prepend(u'-');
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
