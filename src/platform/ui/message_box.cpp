/*
 * Shows message boxes through a swappable service. showMessage lifts the wait cursor and passes a
 * request to the current service. The Qt service builds a modal QMessageBox owned by the window in
 * front and turns the MessageButton bit set into Qt standard buttons. It then relabels those
 * buttons from the current MessageDialogTexts and maps the clicked button back. toQt and fromQt
 * translate between the module's button flags and Qt's.
 */
#include "message_box.h"

#include "message_dialog_texts.h"
#include "wait_cursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace korva {

namespace {
QtMessageBoxService gQtService;
MessageBoxService* gService = &gQtService;

// None, and any value that is not one of the seven flags, becomes NoButton, which adds nothing
// when or-ed into a set.
QMessageBox::StandardButton toQt(MessageButton b) {
    switch (b) {
    case MessageButton::Ok: return QMessageBox::Ok;
    case MessageButton::Cancel: return QMessageBox::Cancel;
    case MessageButton::Yes: return QMessageBox::Yes;
    case MessageButton::No: return QMessageBox::No;
    case MessageButton::Abort: return QMessageBox::Abort;
    case MessageButton::Retry: return QMessageBox::Retry;
    case MessageButton::Ignore: return QMessageBox::Ignore;
    case MessageButton::None: break;
    }
    return QMessageBox::NoButton;
}

// Any other result of exec is reported as Cancel, so a caller never receives None.
MessageButton fromQt(int b) {
    switch (b) {
    case QMessageBox::Ok: return MessageButton::Ok;
    case QMessageBox::Cancel: return MessageButton::Cancel;
    case QMessageBox::Yes: return MessageButton::Yes;
    case QMessageBox::No: return MessageButton::No;
    case QMessageBox::Abort: return MessageButton::Abort;
    case QMessageBox::Retry: return MessageButton::Retry;
    case QMessageBox::Ignore: return MessageButton::Ignore;
    default: return MessageButton::Cancel;
    }
}
// The window a box belongs to: the modal dialog in front, else the active
// window (for a drop-down, the window it drops from); none without either.
QWidget* ownerWindow() {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    while (owner && owner->windowType() == Qt::Popup && owner->parentWidget()) owner = owner->parentWidget()->window();
    return owner;
}

} // namespace

MessageBoxService& messageBoxService() { return *gService; }

template <> MessageBoxService*& ScopedService<MessageBoxService>::slot() { return gService; }

MessageButton showMessage(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                          MessageButton defaultButton) {
    const NormalCursor reading; // a box waits for a person, not under the hourglass
    return messageBoxService().show({text, title, icon, buttons, defaultButton});
}

MessageButton QtMessageBoxService::show(const MessageBoxRequest& request) {
    // Transient for its window, and with no minimise button: a box minimised
    // on its own would leave its window blocked with nothing on screen.
    QMessageBox box(ownerWindow());
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons buttons;
    for (MessageButton b : {MessageButton::Ok, MessageButton::Cancel, MessageButton::Yes, MessageButton::No,
                            MessageButton::Abort, MessageButton::Retry, MessageButton::Ignore})
        if (hasButton(request.buttons, b)) buttons |= toQt(b);
    // An empty set, including one built only from None, still gets an OK button so the box can be
    // closed.
    if (!buttons) buttons = QMessageBox::Ok;
    box.setStandardButtons(buttons);
    // Button captions in the user's language.
    for (MessageButton b : {MessageButton::Ok, MessageButton::Cancel, MessageButton::Yes, MessageButton::No,
                            MessageButton::Abort, MessageButton::Retry, MessageButton::Ignore})
        if (QAbstractButton* button = box.button(toQt(b))) button->setText(messageDialogTexts().buttonText(b));
    // A default button outside the set, None included, is ignored and the default is left to
    // QMessageBox.
    if (hasButton(request.buttons, request.defaultButton)) box.setDefaultButton(toQt(request.defaultButton));
    // exec blocks until the box closes and returns the standard button that closed it.
    return fromQt(box.exec());
}

} // namespace korva
