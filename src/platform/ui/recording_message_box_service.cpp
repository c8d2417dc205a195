/*
 * Test double for message boxes: it records each request and the cursor in force at that moment,
 * then answers from the script.
 */
#include "recording_message_box_service.h"

#include <QApplication>
#include <QCursor>

namespace korva {

MessageButton RecordingMessageBoxService::show(const MessageBoxRequest& request) {
    shown_.push_back(request);
    const QCursor* cursor = QApplication::overrideCursor();
    // Lets tests check that a box shown during work appears under the normal pointer rather than
    // the hourglass.
    cursors_.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
    if (answers_.empty()) return request.defaultButton;
    const MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace korva
