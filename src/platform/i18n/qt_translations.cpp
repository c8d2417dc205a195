/*
 * Owns at most one installed QTranslator. It removes that translator before each language switch
 * and on destruction.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korva {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() { remove(); }

void QtTranslations::remove() {
    // At destruction the application object may already be gone; the translator is freed either
    // way.
    if (translator_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

bool QtTranslations::setLanguage(int language) {
    remove();
    const char* locale = language == 1 ? "pt_BR" : language == 2 ? "es" : nullptr;
    // Language 3, or any other number, installs nothing and returns true. A known language with no
    // application object returns false.
    if (locale == nullptr || QCoreApplication::instance() == nullptr) return locale == nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QLatin1String(locale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

} // namespace korva
