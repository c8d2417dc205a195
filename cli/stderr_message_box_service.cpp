#include "stderr_message_box_service.h"

#include <cstdio>

namespace korva::cli {

MessageButton StderrMessageBoxService::show(const MessageBoxRequest& request) {
    ++shown_;
    const QString line = request.title.isEmpty() ? request.text : request.title + QStringLiteral(": ") + request.text;
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return request.defaultButton;
}

} // namespace korva::cli
