/*
 * Decides which database korva-host opens when no --db names one, looping between the first-start
 * dialog and the opener until a database opens or the person cancels. A remembered choice is used
 * unless --choose-db asks again. A choice made in the dialog is remembered once it opens, and any
 * failure reopens the dialog.
 */
#include "database_start.h"

#include "database_choice_dialog.h"
#include "host_texts.h"
#include "password_prompt.h"
#include "remembered_database.h"
#include "start_errors.h"

#include "platform/db/database_error.h"
#include "platform/exception.h"
#include "platform/i18n/qt_translations.h"

namespace korva::host {

namespace {

std::optional<DatabaseChoice> askForDatabase(const DatabaseChoice& filled, const QString& user) {
    DatabaseChoiceDialog dialog(filled, user);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace

StartedDatabase openStartDatabase(const DatabaseStart& start, const OpenDatabase& open, StartErrors& errors) {
    const std::optional<DatabaseChoice> remembered = rememberedDatabase();
    DatabaseChoice choice = remembered.value_or(DatabaseChoice{});
    // --language overrides the remembered language.
    if (start.language) choice.language = *start.language;
    bool ask = !remembered || start.chooseAgain;
    if (ask && !start.interactive)
        throw Exception(QStringLiteral("No database chosen: name one with --db, or start korva-host on a desktop "
                                       "to choose one (it is remembered in %1)")
                            .arg(rememberedDatabaseFile()));
    for (;;) {
        if (ask) {
            const std::optional<DatabaseChoice> chosen = askForDatabase(choice, start.user);
            if (!chosen) return {};
            choice = *chosen;
        }
        errors.setLanguage(choice.language);
        // The password is empty again for each choice, so one typed for a server is not sent to
        // the next.
        QString password;
        try {
            for (;;) {
                try {
                    StartedDatabase started{open(choice, password), choice};
                    if (ask) {
                        try {
                            // Only a choice from the dialog is written. A failure to write it is
                            // reported, and the opened database is still returned.
                            rememberDatabase(choice);
                        } catch (const Exception& e) {
                            errors.report(hostText(HostText::RememberFailed, choice.language).arg(e.message()));
                        }
                    }
                    return started;
                } catch (const db::DatabaseError& e) {
                    // A prompt comes only on the first PasswordNeeded, when no password has been
                    // typed yet and a person can answer. Once a typed password has been refused,
                    // the error is rethrown.
                    if (e.kind() != db::DatabaseError::Kind::PasswordNeeded || !password.isEmpty() ||
                        !start.interactive)
                        throw;
                    QtTranslations qtTexts; // the prompt's buttons in the chosen language
                    qtTexts.setLanguage(choice.language);
                    const std::optional<QString> typed = askServerPassword(choice.location, choice.language);
                    if (!typed) return {};
                    password = *typed;
                }
            }
        } catch (const Exception& e) {
            if (!start.interactive) throw;
            errors.report(e.message());
        }
        // After a failure the dialog always opens again, filled with the choice that failed.
        ask = true;
    }
}

} // namespace korva::host
