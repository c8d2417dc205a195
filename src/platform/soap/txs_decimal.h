#pragma once

#include <QString>

namespace korva::soap {

// The run time's decimal wrapper: an exact decimal number kept in its XML
// form (optional sign, digits, optional fraction), so money and weights
// travel without binary rounding.
class TXSDecimal {
public:
    TXSDecimal() = default;
    // Throws EConvertError when the text is not an xs:decimal.
    explicit TXSDecimal(const QString& text);

    static bool isValid(const QString& text);
    // Canonical form: no leading "+", no superfluous zeros ("-0012.500" gives "-12.5", "-0" gives "0").
    const QString& DecimalString() const { return text_; }
    void setDecimalString(const QString& text);

    bool operator==(const TXSDecimal& other) const { return text_ == other.text_; }

private:
    QString text_ = QStringLiteral("0");
};

} // namespace korva::soap
