#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace korva {

// Texts of the standard controls (dialogs, menus, grid captions) taken from a
// translation file: an INI file with one section per language and one
// "name=text" line per resource. Inactive until a file is loaded.
class Localizer {
public:
    // Loads the file and selects the language with the given index (from 0).
    // A file that is missing, unreadable or without that language leaves the
    // localizer as it was and returns false.
    bool load(const QString& path, int languageIndex);

    bool active() const { return active_; }
    const QStringList& languages() const { return languages_; }
    // The translated text, or `fallback` when inactive or not translated.
    QString text(const QString& resource, const QString& fallback) const;

private:
    bool active_ = false;
    QStringList languages_;
    QHash<QString, QString> texts_;
};

} // namespace korva
