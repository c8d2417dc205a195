#include "display_format.h"

#include <cmath>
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
        if (c == u'0') { ++p.maxDecimals; p.minDecimals = p.maxDecimals; }
        else if (c == u'#') ++p.maxDecimals;
        else break;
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

double powerOfTen(int exponent) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return exponent < 10 ? kPowers[exponent] : std::pow(10.0, exponent);
}

} // namespace

QString formatNumber(double value, const QString& pattern, const FormatSettings& fs) {
    const NumberPattern& p = cachedPattern(pattern);
    const bool grouping = p.grouping;
    const int maxDecimals = p.maxDecimals;
    const int minDecimals = p.minDecimals;
    const int minIntegerDigits = p.minIntegerDigits;

    // Round half away from zero at the wanted decimals; the small nudge keeps
    // values such as 2.0005, stored as 2.000499999..., from rounding down.
    const double factor = powerOfTen(maxDecimals);
    double magnitude = std::fabs(value) * factor;
    magnitude = std::floor(magnitude + 0.5 + magnitude * 1e-15) / factor;
    QString digits = QString::number(magnitude, 'f', maxDecimals);

    QString intDigits = maxDecimals > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    QString fraction = maxDecimals > 0 ? digits.mid(digits.indexOf(u'.') + 1) : QString();
    while (fraction.size() > minDecimals && fraction.endsWith(u'0')) fraction.chop(1);
    if (intDigits == QStringLiteral("0") && minIntegerDigits == 0) intDigits.clear();
    while (intDigits.size() < minIntegerDigits) intDigits.prepend(u'0');

    if (grouping)
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3) intDigits.insert(i, fs.thousandSeparator);

    QString text = intDigits;
    if (!fraction.isEmpty()) text += fs.decimalSeparator + fraction;
    const bool isZero = magnitude == 0.0;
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
