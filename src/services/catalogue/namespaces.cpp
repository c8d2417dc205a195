/*
 * Turns namespace paths and table cells into full namespace texts, drawing on the constants in ns.
 */
#include "namespaces.h"

#include "platform/exception.h"

#include <QRegularExpression>

namespace korva::services {

QString dataContractNamespace(const QString& path) {
    // The two standard WCF names map to fixed namespaces; any other path is appended to the
    // data-contract base, so "SGT.WebService" gives the base followed by "SGT.WebService".
    if (path == QLatin1String("WCF serialization-arrays namespace")) return ns::kSerializationArrays;
    if (path == QLatin1String("WCF message namespace")) return ns::kWcfMessage;
    return ns::kDataContractBase + path;
}

QString expandNamespaceText(const QString& cell) {
    QString text = cell.trimmed();
    if (text == QLatin1String("none")) return {};
    // A quoted cell is returned without its quotes and without placeholder expansion.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    // Only lowercase-letter names in braces count as placeholders; other brace text is copied as
    // it stands.
    static const QRegularExpression placeholder(QStringLiteral("\\{([a-z]+)\\}"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        result += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("dotnet"))
            result += ns::kDotNetDefault;
        else if (name == QLatin1String("tracking"))
            result += ns::kTracking;
        else if (name == QLatin1String("traceability"))
            result += ns::kTraceability;
        else if (name == QLatin1String("paymentcard"))
            result += ns::kPaymentCard;
        else
            throw Exception(QStringLiteral("Unknown namespace placeholder {%1}").arg(name));
        last = m.capturedEnd();
    }
    return result + text.mid(last);
}

} // namespace korva::services
