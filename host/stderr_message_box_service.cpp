/*
 * Prints each box's title and text to standard error and answers with its default button.
 */
#include "stderr_message_box_service.h"

#include <cstdio>

namespace korva::host {

MessageButton StderrMessageBoxService::show(const MessageBoxRequest& request) {
    std::fprintf(stderr, "korva-host: [%s] %s\n", qPrintable(request.title), qPrintable(request.text));
    return request.defaultButton;
}

} // namespace korva::host
