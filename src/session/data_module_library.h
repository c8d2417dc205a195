#pragma once

#include "platform/db/database.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/i18n/localizer.h"
#include "platform/i18n/qt_translations.h"

#include <QObject>
#include <QString>

namespace korva {

// The module's data module: the database component Database1 under the alias
// Data_Base, through which every query of the module runs, the language
// dispatcher and the standard controls' localizer.
class TDataModule_Library final : public QObject {
    Q_OBJECT
public:
    // `executableDir` is where the host's program lives (the translation file
    // is looked for there); empty means the running program's directory.
    explicit TDataModule_Library(QObject* owner = nullptr, QString executableDir = QString());
    ~TDataModule_Library() override;

    db::Database Database1;
    LanguageDispatcher siLangDispatcher_Main;
    Localizer cxLocalizer;

    // Steps of the host session's adoption that concern the data module:
    // closes the datasets and the database, adopts the handle, takes the
    // host's session parameters over, adopts again and selects the language.
    void adoptHostSession(db::HandleId handle);

    // Reads and deletes the host's "*BDE*" session rows; gives NAME=VALUE lines, each ended by CR LF.
    QString ParametrosSessaoBDE();
    void Database1AfterConnect(db::Database& Sender);
    void DataModuleCreate();
    void SetEmpresa(double codigo_empresa);

    // The stored parameter list Database1 starts with.
    static StringList storedParams();

private:
    QString executableDir_;
    QString rolePassword_;
    QtTranslations qtTexts_; // Qt's own dialogs follow siLangDispatcher_Main
};

} // namespace korva
