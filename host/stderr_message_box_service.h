#pragma once

#include "platform/ui/message_box.h"

namespace korva::host {

// Message boxes for unattended runs (--screenshot): each box is written to
// standard error and answered with its default button, so nothing waits for
// a person who is not there.
class StderrMessageBoxService final : public MessageBoxService {
public:
    MessageButton show(const MessageBoxRequest& request) override;
};

} // namespace korva::host
