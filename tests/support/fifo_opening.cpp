/*
 * Polls the kernel's wait channel of a process in /proc every 10 ms until it names the wait of
 * opening a FIFO that has no reader.
 */
#include "fifo_opening.h"

#include <QByteArray>
#include <QFile>
#include <QThread>

#include <chrono>

namespace korva::test {

bool waitUntilOpeningFifo(qint64 pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    while (std::chrono::steady_clock::now() < deadline) {
        if (!wchan.open(QIODevice::ReadOnly)) return false; // the process has ended
        const QByteArray where = wchan.readAll().trimmed();
        wchan.close();
        if (where == "wait_for_partner") return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace korva::test
