#pragma once

#include "message_box.h"

#include <QString>

namespace korva {

// Captions of the standard message dialogs in the user's language: the
// titles that go with each icon and the texts of the buttons. The window
// translations set them when the language changes; the Qt message box and
// the callers that want a standard title read them.
struct MessageDialogTexts {
    QString warning = QStringLiteral("Warning");
    QString error = QStringLiteral("Error");
    QString information = QStringLiteral("Information");
    QString confirm = QStringLiteral("Confirm");
    QString yes = QStringLiteral("&Yes");
    QString no = QStringLiteral("&No");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Cancel");
    QString abort = QStringLiteral("&Abort");
    QString retry = QStringLiteral("&Retry");
    QString ignore = QStringLiteral("&Ignore");
    QString all = QStringLiteral("&All");
    QString noToAll = QStringLiteral("N&o to All");
    QString yesToAll = QStringLiteral("Yes to &All");
    QString help = QStringLiteral("&Help");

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
