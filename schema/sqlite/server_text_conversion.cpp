/*
 * Converts text the way the host's server reads it. A number is matched by one pattern and rebuilt
 * in C-locale form before parsing. A date is tried against the regional pattern, then the ISO one,
 * and checked by QDate and QTime before it is printed as 'yyyy-MM-dd HH:mm:ss'.
 */
#include "server_text_conversion.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace korva::schema {

std::optional<double> numberFromServerText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:[.,](\d*))?(?:[eE]([+-]?\d+))?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    // If both digit groups are empty, only a sign, separator or exponent was given, as in "-" or
    // ",e5", so the text is not a number.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    // A missing integer part becomes "0", so ",5" is rebuilt as "0.5" and "-1,5E3" as "-1.5e3".
    QString canonical = m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2));
    if (!m.captured(3).isEmpty()) canonical += u'.' + m.captured(3);
    if (!m.captured(4).isEmpty()) canonical += u'e' + m.captured(4);
    bool ok = false;
    const double value = canonical.toDouble(&ok); // C locale: '.' and 'e' only
    if (!ok) return std::nullopt;
    return value;
}

std::optional<QString> isoDateFromServerText(const QString& text) {
    static const QRegularExpression regional(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2}):(\d{2}))?\s*$)"));
    int year = 0, month = 0, day = 0;
    QRegularExpressionMatch m = regional.match(text);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
    } else {
        m = iso.match(text);
        if (!m.hasMatch()) return std::nullopt;
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    const QDate date(year, month, day);
    // With no time part, captures 4 to 6 are empty and read as 0, so "5/3/2024" gives "2024-03-05
    // 00:00:00".
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // An impossible date such as 31/02/2024, or a time such as 25:00, gives an empty result.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace korva::schema
