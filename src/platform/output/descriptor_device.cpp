#include "descriptor_device.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::output {

namespace {

constexpr qint64 kBufferSize = 1 << 16;

} // namespace

DescriptorDevice::DescriptorDevice(int fd) : fd_(fd) {
    buffer_.reserve(kBufferSize);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// Whatever is still buffered is dropped: only flushBuffer() reports whether it
// arrived, so nothing is written behind the caller's back.
DescriptorDevice::~DescriptorDevice() = default;

qint64 DescriptorDevice::writeData(const char* data, qint64 size) {
    if (failed_) return -1;
    if (buffer_.size() + size > kBufferSize) {
        if (!flushBuffer()) return -1;
        if (size >= kBufferSize) return writeAll(data, size) ? size : -1;
    }
    buffer_.append(data, size);
    return size;
}

bool DescriptorDevice::flushBuffer() {
    if (failed_) return false;
    const bool ok = writeAll(buffer_.constData(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool DescriptorDevice::writeAll(const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (written == 0) { // a device that takes nothing would loop forever
            failed_ = true;
            setErrorString(QString::fromLocal8Bit(std::strerror(EIO)));
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace korva::output
