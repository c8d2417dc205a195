/*
 * Asks for a server password in a modal, masked dialog, in the caller's language, and returns the
 * typed text, or nothing when the dialog is not accepted.
 */
#include "password_prompt.h"

#include "host_texts.h"

#include "platform/db/postgres/postgres_driver.h"
#include "platform/ui/wait_cursor.h"

#include <QInputDialog>
#include <QLineEdit>

namespace korva::host {

std::optional<QString> askServerPassword(const QString& connectionString, int language) {
    const NormalCursor pointer;
    QInputDialog prompt;
    prompt.setObjectName(QStringLiteral("PasswordPrompt"));
    prompt.setWindowTitle(hostText(HostText::PasswordTitle, language));
    // The connection string passes through db::withoutPassword before it fills the label's
    // placeholder.
    prompt.setLabelText(hostText(HostText::PasswordLabel, language).arg(db::withoutPassword(connectionString)));
    prompt.setTextEchoMode(QLineEdit::Password);
    prompt.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Accepting with an empty field returns an empty string, not std::nullopt.
    if (prompt.exec() != QDialog::Accepted) return std::nullopt;
    return prompt.textValue();
}

} // namespace korva::host
