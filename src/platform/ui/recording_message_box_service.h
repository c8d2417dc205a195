#pragma once

#include "message_box.h"

#include <Qt>

#include <deque>
#include <vector>

namespace korva {

// Test double: records every box and answers from a script; with the script
// used up it answers the box's default button, as a person pressing Enter would.
class RecordingMessageBoxService final : public MessageBoxService {
public:
    MessageButton show(const MessageBoxRequest& request) override;

    void scriptAnswer(MessageButton answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    const MessageBoxRequest& last() const { return shown_.back(); }
    // The pointer each box was shown under (the arrow when no cursor was set).
    const std::vector<Qt::CursorShape>& cursors() const { return cursors_; }
    void clear() {
        shown_.clear();
        answers_.clear();
        cursors_.clear();
    }

private:
    std::vector<MessageBoxRequest> shown_;
    std::vector<Qt::CursorShape> cursors_;
    std::deque<MessageButton> answers_;
};

} // namespace korva
