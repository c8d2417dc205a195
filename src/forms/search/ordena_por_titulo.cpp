/*
 * Sorts a query by a clicked grid title by rewriting its text. sortedText splits the text at its
 * first "where" and its first "order by". It keeps the head and the condition and appends a new
 * sort. OrdenaPorTitulo saves the parameter values, swaps in the new text, puts the values back by
 * name and reopens. When the new text fails to open, it goes back to the old text.
 */
#include "ordena_por_titulo.h"

#include "search_condition.h"

#include "platform/db/query.h"
#include "platform/exception.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

#include <vector>

namespace korva {
namespace {

// Removes one trailing break only, testing CRLF before LF, so a text ending in two LFs keeps one.
QString withoutFinalLineBreak(QString text) {
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString sortedText(const QString& t, const QString& fieldName) {
    const QString lower = t.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype orderBy = lower.indexOf(QLatin1String("order by"));
    const QString head = t.left(where >= 0 ? where : (orderBy >= 0 ? orderBy : t.size()));
    QString condition;
    if (where >= 0) {
        // Skips the five letters of "where" and the one character after them.
        const qsizetype from = where + 6;
        condition = orderBy > where ? t.mid(from, orderBy - from) : withoutFinalLineBreak(t.mid(from));
    }
    const QString order = orderBy >= 0 ? withoutFinalLineBreak(t.mid(orderBy + 9)) : QString();

    QString text = head;
    if (!condition.trimmed().isEmpty()) text += QStringLiteral(" where ") + condition.trimmed();
    const QString quoted = search::quotedName(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = t.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    // When the old sort is exactly the bare quoted name, as ORDER BY "NOME" with nothing after it,
    // no sort is appended.
    if (order != quoted) text += QStringLiteral(" order by ") + quoted + direction;
    return text;
}

} // namespace

void OrdenaPorTitulo(db::Query& query, const QString& fieldName) {
    const WaitCursor wait;
    const QString t = query.text();
    // Values are copied before close and setText and written back by name. Each parameter the new
    // text still has keeps its value; names the new text lost are skipped.
    std::vector<std::pair<QString, Variant>> values;
    values.reserve(query.paramCount());
    for (int i = 0; i < query.paramCount(); ++i) values.emplace_back(query.param(i).name(), query.param(i).value());
    const auto restoreValues = [&] {
        for (const auto& [name, value] : values)
            if (db::Param* p = query.findParam(name)) p->setValue(value);
    };

    query.close();
    query.setText(sortedText(t, fieldName));
    restoreValues();
    try {
        query.open();
    } catch (const std::exception&) {
        showMessage(QStringLiteral("Erro no filtro!"), QStringLiteral("Erro"), MessageIcon::Error);
        query.close();
        // The old text goes back without its final line break, and the saved values are restored,
        // before the silent abort ends the click.
        query.setText(withoutFinalLineBreak(t));
        restoreValues();
        query.open();
        Abort();
    }
}

} // namespace korva
