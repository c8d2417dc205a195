#include "display_format.h"

#include <cmath>

namespace korva::report {

QString formatNumber(double value, const QString& pattern, const FormatSettings& fs) {
    const qsizetype dot = pattern.indexOf(u'.');
    const QString integerPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decimalPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool grouping = integerPart.contains(u',');
    int maxDecimals = 0;
    int minDecimals = 0;
    for (QChar c : decimalPart) {
        if (c == u'0') { ++maxDecimals; minDecimals = maxDecimals; }
        else if (c == u'#') ++maxDecimals;
        else break;
    }
    int minIntegerDigits = 0;
    for (QChar c : integerPart)
        if (c == u'0') ++minIntegerDigits;

    // Round half away from zero at the wanted decimals; the small nudge keeps
    // values such as 2.0005, stored as 2.000499999..., from rounding down.
    const double factor = std::pow(10.0, maxDecimals);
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
