#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace korva::test {

// Reads a FIFO on its own thread until the writer is done, as a consumer of
// a scheduled report would. Opened without waiting for a writer; gives up
// after two minutes. The thread is joined and the FIFO closed in every case.
class FifoReader {
public:
    explicit FifoReader(const QString& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool opened() const { return fd_ >= 0; }
    // Says the writer has finished: reading stops at the next end of data.
    void writerDone() { writerDone_ = true; }
    // Everything read, once the writer is done.
    QByteArray received();

private:
    void run();

    int fd_ = -1;
    std::atomic<bool> writerDone_{false};
    QByteArray data_;
    std::thread thread_;
};

} // namespace korva::test
