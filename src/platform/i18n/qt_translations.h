#pragma once

#include <memory>

class QTranslator;

namespace korva {

// Qt's own texts (its print and file dialogs, key names in menus) in the
// module's language, from Qt's translation files: Brazilian Portuguese for
// language 1, Spanish for 2, Qt's built-in English for 3. Installed in the
// application while the object lives; a missing file leaves Qt's English.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Switches to `language` (1 to 3); false when its file could not be loaded.
    bool setLanguage(int language);

private:
    void remove();
    std::unique_ptr<QTranslator> translator_;
};

} // namespace korva
