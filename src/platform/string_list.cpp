/*
 * Parses and rebuilds lists of NAME=VALUE lines. setText splits text into lines, and text joins
 * them back with CR LF after each line. The lookups scan for the first line whose part before "="
 * matches a name without regard to case. find, value and setValue all go through indexOfName, so
 * when a name appears twice only its first line is read or changed.
 */
#include "string_list.h"

namespace korva {

StringList StringList::fromText(const QString& text) {
    StringList list;
    list.setText(text);
    return list;
}

QString StringList::text() const {
    QString out;
    for (const QString& line : lines_) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    return out;
}

void StringList::setText(const QString& text) {
    lines_.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines_.append(text.mid(start, i - start));
            // A CR directly followed by LF counts as one break, so "a\r\nb" gives two lines rather
            // than an empty one between them; a lone CR or LF also ends a line.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    // A final line break adds no empty last line: "a\n" gives one line, while "a\n\n" gives "a"
    // and "".
    if (start < n) lines_.append(text.mid(start));
}

QString StringList::nameOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString StringList::valueOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

qsizetype StringList::indexOfName(const QString& name) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        // A line without "=" is skipped even when it equals the name, since nameOf would return
        // the whole line for it.
        if (line.indexOf(u'=') >= 0 && nameOf(line).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString StringList::value(const QString& name) const { return find(name).value_or(QString()); }

std::optional<QString> StringList::find(const QString& name) const {
    const qsizetype i = indexOfName(name);
    if (i < 0) return std::nullopt;
    return valueOf(lines_[i]);
}

void StringList::setValue(const QString& name, const QString& value) {
    const qsizetype i = indexOfName(name);
    if (value.isEmpty()) {
        // Removes only the first matching line, so a later duplicate becomes the one that find
        // sees.
        if (i >= 0) lines_.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0)
        lines_[i] = line;
    else
        lines_.append(line);
}

} // namespace korva
