#pragma once

#include <QByteArray>
#include <QIODevice>

namespace korva::output {

// A write-only device over a file descriptor it does not own. Writes are
// gathered in a buffer and handed to write(2) in large pieces, every result
// checked; the first failure sticks, so later writes fail too and
// errorString() keeps the system's reason ("No space left on device").
class DescriptorDevice final : public QIODevice {
public:
    explicit DescriptorDevice(int fd);
    ~DescriptorDevice() override;
    DescriptorDevice(const DescriptorDevice&) = delete;
    DescriptorDevice& operator=(const DescriptorDevice&) = delete;

    bool isSequential() const override { return true; }
    // Writes out what is buffered; false, with the reason in errorString(), on failure.
    bool flushBuffer();
    bool failed() const { return failed_; }
    int descriptor() const { return fd_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeAll(const char* data, qint64 size);

    int fd_;
    QByteArray buffer_;
    bool failed_ = false;
};

} // namespace korva::output
