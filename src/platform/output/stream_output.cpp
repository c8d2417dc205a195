/*
 * Writes straight through a DescriptorDevice and closes the descriptor only when it owns it.
 */
#include "stream_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::output {

StreamOutput::StreamOutput(const QString& name, int fd, bool ownsDescriptor)
    : OutputTarget(name), fd_(fd), owns_(ownsDescriptor), device_(fd) {}

StreamOutput::~StreamOutput() {
    if (owns_ && fd_ >= 0) ::close(fd_);
}

void StreamOutput::commit() {
    if (!device_.flushBuffer()) fail(device_.errorString());
    // A borrowed descriptor stays open. For an owned one a failing close is reported too, and
    // setting fd_ to -1 keeps the destructor from closing it a second time.
    if (!owns_) return;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) fail(QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace korva::output
