/*
 * Parses an INI-style translation file into one hash per bracketed section, in file order, and
 * keeps only the section at the chosen index. text() then looks resources up in it, but only after
 * a load() has succeeded.
 */
#include "localizer.h"

#include <QFile>
#include <QTextStream>

namespace korva {

bool Localizer::load(const QString& path, int languageIndex) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    QStringList languages;
    QList<QHash<QString, QString>> sections;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            languages << line.mid(1, line.size() - 2).trimmed();
            sections.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skipped here: a line with nothing before '=', and any pair that comes before the first
        // section header. A repeated name keeps its last value. The text after '=' keeps its
        // leading spaces.
        if (eq <= 0 || sections.isEmpty()) continue;
        sections.last().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    // Nothing is stored until the whole file has parsed. With sections [pt] and [es], index 2
    // returns false and the previous texts stay active.
    if (in.status() != QTextStream::Ok || languageIndex < 0 || languageIndex >= sections.size()) return false;
    languages_ = languages;
    texts_ = sections.at(languageIndex);
    active_ = true;
    return true;
}

QString Localizer::text(const QString& resource, const QString& fallback) const {
    if (!active_) return fallback;
    return texts_.value(resource, fallback);
}

} // namespace korva
