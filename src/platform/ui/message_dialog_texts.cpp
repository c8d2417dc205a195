/*
 * Keeps one process-wide set of dialog captions in a function-local static. messageDialogTexts
 * reads that set and setMessageDialogTexts replaces it whole. The captions supply standard titles
 * and button texts, and showStandardMessage pairs the title for an icon with showMessage.
 */
#include "message_dialog_texts.h"

namespace korva {

namespace {
MessageDialogTexts& current() {
    // Built on first use, so the Portuguese defaults apply until a caller sets other texts.
    static MessageDialogTexts texts;
    return texts;
}
} // namespace

QString MessageDialogTexts::titleFor(MessageIcon icon) const {
    switch (icon) {
    case MessageIcon::Warning: return warning;
    case MessageIcon::Error: return error;
    case MessageIcon::Information: return information;
    case MessageIcon::Question: return confirm;
    case MessageIcon::None: break;
    }
    // MessageIcon::None has no standard title and gets an empty one.
    return {};
}

QString MessageDialogTexts::buttonText(MessageButton button) const {
    switch (button) {
    case MessageButton::Ok: return ok;
    case MessageButton::Cancel: return cancel;
    case MessageButton::Yes: return yes;
    case MessageButton::No: return no;
    case MessageButton::Abort: return abort;
    case MessageButton::Retry: return retry;
    case MessageButton::Ignore: return ignore;
    case MessageButton::None: break;
    }
    // None has no caption and gets an empty string.
    return {};
}

const MessageDialogTexts& messageDialogTexts() { return current(); }
// Every caption is replaced at once; references obtained earlier from messageDialogTexts see the
// new values because they refer to this same object.
void setMessageDialogTexts(const MessageDialogTexts& texts) { current() = texts; }

MessageButton showStandardMessage(const QString& text, MessageIcon icon, MessageButtons buttons,
                                  MessageButton defaultButton) {
    return showMessage(text, messageDialogTexts().titleFor(icon), icon, buttons, defaultButton);
}

} // namespace korva
