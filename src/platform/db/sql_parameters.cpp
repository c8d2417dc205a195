#include "sql_parameters.h"

namespace korva::db {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Walks the text once, calling onParam(start, end, name) for each parameter
// mark and onColonPair(start) for each "::" outside literals and comments.
template <typename OnParam, typename OnColons>
void scan(const QString& text, OnParam onParam, OnColons onColonPair) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // String literal or quoted identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n' && text[i] != u'\r') ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u':') {
            if (i + 1 < n && text[i + 1] == u':') {
                onColonPair(i);
                i += 2;
            } else {
                qsizetype j = i + 1;
                while (j < n && isNameChar(text[j])) ++j;
                if (j > i + 1) onParam(i, j, text.mid(i + 1, j - i - 1));
                i = j > i + 1 ? j : i + 1;
            }
        } else {
            ++i;
        }
    }
}

} // namespace

SqlParameters parseSqlParameters(const QString& text) {
    SqlParameters result;
    scan(
        text,
        [&](qsizetype, qsizetype, const QString& name) {
            if (!result.names.contains(name, Qt::CaseInsensitive)) result.names.append(name);
        },
        [](qsizetype) {});
    return result;
}

QString toPositionalPlaceholders(const QString& text, const SqlParameters& params) {
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    scan(
        text,
        [&](qsizetype start, qsizetype end, const QString& name) {
            out += QStringView(text).mid(copied, start - copied);
            qsizetype index = 0;
            for (; index < params.names.size(); ++index)
                if (params.names[index].compare(name, Qt::CaseInsensitive) == 0) break;
            out += u'?' + QString::number(index + 1);
            copied = end;
        },
        [&](qsizetype start) {
            out += QStringView(text).mid(copied, start - copied);
            out += u':';
            copied = start + 2;
        });
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace korva::db
