#include "stderr_message_box_service.h"

#include <cstdio>

namespace korva::cli {

MessageButton StderrMessageBoxService::show(const MessageBoxRequest& request) {
    ++shown_;
    // "Atenção! A Data Inicial ..." already says what its title "Atenção" would.
    const bool titleSaid = request.title.isEmpty() || request.text.startsWith(request.title);
    const QString line = titleSaid ? request.text : request.title + QStringLiteral(": ") + request.text;
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return request.defaultButton;
}

} // namespace korva::cli
