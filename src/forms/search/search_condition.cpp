/*
 * Builds pieces of SQL text for the search dialogs. literal and quotedName quote values and
 * identifiers. conditionLine and Predicado turn a field, an operator and a word into a WHERE line.
 * setCondition and setOrderBy place such lines in the wrapped query's line list around the two
 * marker lines, both finding the markers through lastMarkerLine.
 */
#include "search_condition.h"

#include "platform/exception.h"
#include "platform/text_case.h"

namespace korva {
namespace search {

QString literal(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        // Example: O'Neil becomes 'O''Neil'.
        if (c == QLatin1Char('\''))
            out += QLatin1String("''");
        else if (c.unicode() == 0)
            out += QChar(QChar::ReplacementCharacter);
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

QString withoutNul(const QString& text) {
    QString out = text;
    out.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return out;
}

QString quotedName(const QString& name) {
    QString body = name;
    body.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + body + QLatin1Char('"');
}

qsizetype lastMarkerLine(const QStringList& lines, const QString& marker) {
    // Searching from the end means the last matching line wins when an earlier line also equals
    // the marker.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].trimmed() == marker) return i;
    return -1;
}

void setCondition(QStringList& lines, const QString& condition) {
    qsizetype w = lastMarkerLine(lines, kMarcadorWhere);
    const qsizetype o = lastMarkerLine(lines, kMarcadorOrderBy);
    // Example on the freshly wrapped lines [SELECT * FROM (, SQL, ), WHERE marker, ORDER BY
    // marker]: w is 3 and o is 4, so the old marker is removed. The marker and the condition go in
    // at 3 and 4, pushing the ORDER BY marker to 5. The next call finds o at 5 and removes both
    // lines. With neither marker present, both lines are appended.
    if (w < 0) w = o < 0 ? lines.size() : o; // no condition yet: it goes before the sort
    if (o > w) lines.remove(w, o - w);
    lines.insert(w, kMarcadorWhere);
    lines.insert(w + 1, condition);
}

void setOrderBy(QStringList& lines, const QString& fieldName) {
    const qsizetype o = lastMarkerLine(lines, kMarcadorOrderBy);
    // resize(o) drops the marker and every line after it. With no marker, the new lines go at the
    // end.
    if (o >= 0) lines.resize(o);
    lines.append(kMarcadorOrderBy);
    lines.append(QStringLiteral("ORDER BY ") + quotedName(fieldName));
}

QString conditionLine(const QString& fieldName, const QString& operador, const QString& word, CaseMode mode) {
    QString column = quotedName(fieldName);
    QString value = word;
    switch (mode) {
    case CaseMode::Maiuscula:
        column = QStringLiteral("Upper(") + column + QLatin1Char(')');
        value = foldUpper(word);
        break;
    case CaseMode::Minuscula:
        column = QStringLiteral("Lower(") + column + QLatin1Char(')');
        value = foldLower(word);
        break;
    case CaseMode::Identico: break;
    }
    // Example: field NOME, Contendo, joão and Maiuscula give WHERE Upper("NOME") LIKE '%JOÃO%'
    // followed by a closing blank.
    return QStringLiteral("WHERE ") + column + QLatin1Char(' ') + Predicado(operador, value);
}

} // namespace search

namespace {
// The operators of the list; anything else would be pasted into the statement.
const QStringList kRelacionais = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                  QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
} // namespace

QString Predicado(const QString& operador, const QString& valor) {
    // Example: Iniciado with " ab " gives LIKE 'ab%' followed by a blank.
    const QString v = valor.trimmed();
    QString comparison;
    if (operador == QLatin1String("Contendo"))
        comparison = QStringLiteral("LIKE ") + search::literal(QLatin1Char('%') + v + QLatin1Char('%'));
    else if (operador == QLatin1String("Iniciado"))
        comparison = QStringLiteral("LIKE ") + search::literal(v + QLatin1Char('%'));
    else if (operador == QLatin1String("Finalizado"))
        comparison = QStringLiteral("LIKE ") + search::literal(QLatin1Char('%') + v);
    else if (kRelacionais.contains(operador))
        comparison = operador + QLatin1Char(' ') + search::literal(v);
    else
        throw Exception(QStringLiteral("Operador de pesquisa desconhecido: %1").arg(operador));
    // The closing blank separates the comparison from any text that follows on the same line.
    return comparison + QLatin1Char(' ');
}

} // namespace korva
