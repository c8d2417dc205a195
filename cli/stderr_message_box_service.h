#pragma once

#include "platform/ui/message_box.h"

namespace korva::cli {

// Message boxes of the batch tool: written to standard error as
// "title: text" and answered with the box's default button.
class StderrMessageBoxService final : public MessageBoxService {
public:
    MessageButton show(const MessageBoxRequest& request) override;
    int shown() const { return shown_; }

private:
    int shown_ = 0;
};

} // namespace korva::cli
