#include "recording_message_box_service.h"

namespace korva {

MessageButton RecordingMessageBoxService::show(const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) return request.defaultButton;
    const MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace korva
