#pragma once

#include "platform/scoped_override.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace korva {

enum class MessageIcon : std::uint8_t { None, Information, Warning, Error, Question };

enum class MessageButton : std::uint16_t {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Yes = 4,
    No = 8,
    Abort = 16,
    Retry = 32,
    Ignore = 64,
};

// A set of buttons as a bit mask of MessageButton values.
using MessageButtons = std::uint16_t;
constexpr MessageButtons operator|(MessageButton a, MessageButton b) {
    return static_cast<MessageButtons>(static_cast<MessageButtons>(a) | static_cast<MessageButtons>(b));
}
constexpr MessageButtons operator|(MessageButtons a, MessageButton b) {
    return static_cast<MessageButtons>(a | static_cast<MessageButtons>(b));
}
constexpr bool hasButton(MessageButtons set, MessageButton b) { return (set & static_cast<MessageButtons>(b)) != 0; }

struct MessageBoxRequest {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = static_cast<MessageButtons>(MessageButton::Ok);
    MessageButton defaultButton = MessageButton::Ok;
};

// Shows a message box and returns the button that closed it. Windows and the
// batch tool talk to the user only through this service, so tests can read
// what would have been shown and answer as a person would.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageButton show(const MessageBoxRequest& request) = 0;
};

// The service in use: the Qt message box unless a ScopedMessageBoxService is alive.
MessageBoxService& messageBoxService();

using ScopedMessageBoxService = ScopedService<MessageBoxService>;
template <> MessageBoxService*& ScopedService<MessageBoxService>::slot();

MessageButton showMessage(const QString& text, const QString& title, MessageIcon icon = MessageIcon::Information,
                          MessageButtons buttons = static_cast<MessageButtons>(MessageButton::Ok),
                          MessageButton defaultButton = MessageButton::Ok);

// The Qt implementation: a modal QMessageBox, transient for the window in
// front (the modal dialog, else the active window) and not minimisable.
class QtMessageBoxService final : public MessageBoxService {
public:
    MessageButton show(const MessageBoxRequest& request) override;
};

} // namespace korva
