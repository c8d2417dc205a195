/*
 * Validates and normalizes xs:decimal text against one shared pattern: an optional sign, whole
 * digits, and an optional fraction, with at least one digit overall.
 */
#include "txs_decimal.h"

#include "platform/exception.h"

#include <QRegularExpression>

namespace korva::soap {

namespace {
const QRegularExpression& decimalPattern() {
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    return re;
}
} // namespace

bool TXSDecimal::isValid(const QString& text) {
    const auto m = decimalPattern().match(text.trimmed());
    // The pattern alone accepts "", "+" and "."; requiring a digit in either group rejects them.
    return m.hasMatch() && !(m.captured(2).isEmpty() && m.captured(3).isEmpty());
}

TXSDecimal::TXSDecimal(const QString& text) { setDecimalString(text); }

void TXSDecimal::setDecimalString(const QString& text) {
    const auto m = decimalPattern().match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        throw EConvertError(QStringLiteral("'%1' is not a valid decimal").arg(text));
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    if (m.captured(1) == QLatin1String("-") && result != QLatin1String("0")) result.prepend(QLatin1Char('-'));
    text_ = result;
}

} // namespace korva::soap
