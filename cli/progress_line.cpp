#include "progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace korva::cli {

namespace {

using Clock = std::chrono::steady_clock;

// How often the line is looked at; it is redrawn only when its text changed.
constexpr std::chrono::milliseconds kTick(100);

void writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // a terminal that went away: the line is only a courtesy
        p += n;
        left -= n;
    }
}

// The terminal's width; a line that wrapped could not be rewritten in place.
int columns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col;
    return 80;
}

} // namespace

ProgressLine::ProgressLine(int fd, bool enabled, std::chrono::milliseconds delay)
    : fd_(fd), start_(Clock::now()), delay_(delay), stepStart_(start_) {
    if (enabled && ::isatty(fd)) thread_ = std::thread([this] { draw(); });
}

ProgressLine::~ProgressLine() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    clear();
}

void ProgressLine::step(const QString& what) {
    const std::lock_guard lock(mutex_);
    step_ = what;
    stepStart_ = Clock::now();
    done_ = -1;
}

void ProgressLine::count(qint64 done, const char* unit) {
    const std::lock_guard lock(mutex_);
    done_ = done;
    unit_ = unit;
}

void ProgressLine::message(const QByteArray& line) {
    const std::lock_guard lock(mutex_);
    clear(); // the thread draws the line again below the message at its next look
    writeAll(fd_, line.endsWith('\n') ? line : line + '\n');
}

void ProgressLine::draw() {
    std::unique_lock lock(mutex_);
    // Nothing during the first `delay_`: most runs end before it.
    if (changed_.wait_until(lock, start_ + delay_, [this] { return stopping_; })) return;
    while (!stopping_) {
        const QString now = text(Clock::now());
        if (now != drawn_) put(now);
        changed_.wait_for(lock, kTick, [this] { return stopping_; });
    }
}

QString ProgressLine::text(Clock::time_point now) const {
    QString line = QStringLiteral("r201: ") + step_;
    if (done_ >= 0)
        line += QStringLiteral(": %1 %2").arg(done_).arg(QLatin1String(unit_));
    else
        line +=
            QStringLiteral(" (%1 s)").arg(std::chrono::duration_cast<std::chrono::seconds>(now - stepStart_).count());
    return line;
}

void ProgressLine::put(const QString& text) {
    // Cut to the terminal's width less one column, so the cursor never wraps.
    const QString shownText = text.left(columns(fd_) - 1);
    const int padding = std::max(0, drawnColumns_ - int(shownText.size()));
    writeAll(fd_, '\r' + shownText.toUtf8() + QByteArray(padding, ' '));
    if (padding > 0) writeAll(fd_, '\r' + shownText.toUtf8());
    drawnColumns_ = int(shownText.size());
    drawn_ = text;
}

void ProgressLine::clear() {
    if (drawnColumns_ > 0) writeAll(fd_, '\r' + QByteArray(drawnColumns_, ' ') + '\r');
    drawnColumns_ = 0;
    drawn_.clear();
}

} // namespace korva::cli
