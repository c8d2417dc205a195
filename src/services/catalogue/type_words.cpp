#include "type_words.h"

#include "platform/exception.h"

#include <QStringList>

namespace korva::services {

using soap::ValueKind;

std::optional<ValueKind> scalarKind(const QString& words) {
    static const std::pair<const char*, ValueKind> table[] = {
        {"text", ValueKind::Text},
        {"wide text", ValueKind::WideText},
        {"integer", ValueKind::Integer},
        {"64-bit integer", ValueKind::Int64},
        {"16-bit integer", ValueKind::SmallInt},
        {"byte", ValueKind::Byte},
        {"double", ValueKind::Double},
        {"Boolean", ValueKind::Boolean},
        {"decimal", ValueKind::Decimal},
        {"date-time", ValueKind::DateTime},
        {"variant", ValueKind::Variant},
        {"XML document", ValueKind::XmlDocument},
    };
    for (const auto& [name, kind] : table)
        if (words == QLatin1String(name)) return kind;
    return std::nullopt;
}

ElementDecl parseElement(const QString& text) {
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    bool ok = false;
    ElementDecl e;
    if (words.size() >= 3) e.flags = words.last().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("Malformed element '%1': expected name, type and flags").arg(text));
    e.name = words.first();
    QStringList type = words.mid(1, words.size() - 2);
    if (type.size() == 3 && type[1] == QLatin1String("of")) {
        e.typePath = type[2];
        type = type.mid(0, 1);
    }
    e.type = type.join(QLatin1Char(' '));
    return e;
}

ParameterDecl parseParameter(const QString& text) {
    ParameterDecl p;
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1String("in-out "))) {
        p.mode = ParameterDecl::Mode::InOut;
        rest = rest.mid(7);
    } else if (rest.startsWith(QLatin1String("out "))) {
        p.mode = ParameterDecl::Mode::Out;
        rest = rest.mid(4);
    }
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon <= 0) throw Exception(QStringLiteral("Malformed parameter '%1'").arg(text));
    p.name = rest.left(colon).trimmed();
    p.type = rest.mid(colon + 1).trimmed();
    return p;
}

} // namespace korva::services
