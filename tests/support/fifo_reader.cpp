/*
 * Drains a FIFO on a thread the constructor starts; the FIFO is opened non-blocking, so opening
 * never waits and an empty read makes the thread sleep 5 ms and retry. received() and the
 * destructor mark the writer done and join first, so data_ is read only after the thread stops.
 */
#include "fifo_reader.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace korva::test {

FifoReader::FifoReader(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

FifoReader::~FifoReader() {
    writerDone();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

QByteArray FifoReader::received() {
    writerDone();
    if (thread_.joinable()) thread_.join();
    return data_;
}

void FifoReader::run() {
    char buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (fd_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            data_.append(buffer, n);
            continue;
        }
        // An empty read ends reading only after writerDone(): before that, a writer not yet open
        // looks the same as one that has left.
        if (n == 0 && writerDone_) break; // no writer left and everything read
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace korva::test
