#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace korva::cli {

// One line on a terminal that says what a long run is doing ("r201: running
// the query (3 s)", then "r201: writing PDF: 12 pages"), rewritten in place
// and cleared when the object goes. It shows nothing unless it is enabled and
// its descriptor is a terminal, and nothing before the run has taken `delay`,
// so scripts and short runs see no difference. A thread of its own draws it,
// so the line moves on while the run waits on a statement or a slow reader;
// messages of the run go through message(), so they never land inside it.
class ProgressLine {
public:
    ProgressLine(int fd, bool enabled, std::chrono::milliseconds delay = std::chrono::seconds(1));
    ~ProgressLine(); // stops the thread and clears the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What the run does now; the line shows the seconds it has taken until count() is called.
    void step(const QString& what);
    // How many `unit` ("rows", "pages") the current step has done.
    void count(qint64 done, const char* unit);
    // Writes a line of text (a warning) on the descriptor, above the progress line.
    void message(const QByteArray& line);

    // The line is enabled and its descriptor a terminal.
    bool onTerminal() const { return thread_.joinable(); }

private:
    void draw(); // the thread
    QString text(std::chrono::steady_clock::time_point now) const;
    void put(const QString& text); // with mutex_ held
    void clear();                  // with mutex_ held

    const int fd_;
    const std::chrono::steady_clock::time_point start_;
    const std::chrono::milliseconds delay_;

    std::mutex mutex_; // guards what follows
    std::condition_variable changed_;
    QString step_;
    std::chrono::steady_clock::time_point stepStart_;
    qint64 done_ = -1; // -1: nothing counted in this step
    const char* unit_ = "";
    int drawnColumns_ = 0; // columns of the line now on the terminal
    QString drawn_;
    bool stopping_ = false;

    std::thread thread_; // last: it starts once everything above is set
};

} // namespace korva::cli
