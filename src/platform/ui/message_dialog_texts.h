#pragma once

#include "message_box.h"

#include <QString>

namespace korva {

// Captions of the standard message dialogs in the user's language: the
// titles that go with each icon and the texts of the buttons. The window
// translations set them when the language changes; the Qt message box and
// the callers that want a standard title read them.
struct MessageDialogTexts {
    // Portuguese, the module's language until the host names another.
    QString warning = QStringLiteral("Aviso");
    QString error = QStringLiteral("Erro");
    QString information = QStringLiteral("Informação");
    QString confirm = QStringLiteral("Confirmação");
    QString yes = QStringLiteral("&Sim");
    QString no = QStringLiteral("&Não");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancelar");
    QString abort = QStringLiteral("&Abortar");
    QString retry = QStringLiteral("&Repetir");
    QString ignore = QStringLiteral("&Ignorar");
    QString all = QStringLiteral("&Todos");
    QString noToAll = QStringLiteral("N&ão para todos");
    QString yesToAll = QStringLiteral("Sim para &todos");
    QString help = QStringLiteral("A&juda");

    // The standard title of a box with that icon (Question gives "Confirm").
    QString titleFor(MessageIcon icon) const;
    // The caption of a button of the message-box service.
    QString buttonText(MessageButton button) const;
};

const MessageDialogTexts& messageDialogTexts();
void setMessageDialogTexts(const MessageDialogTexts& texts);

// A box titled as the standard dialogs are for its icon, in the current language.
MessageButton showStandardMessage(const QString& text, MessageIcon icon,
                                  MessageButtons buttons = static_cast<MessageButtons>(MessageButton::Ok),
                                  MessageButton defaultButton = MessageButton::Ok);

} // namespace korva
