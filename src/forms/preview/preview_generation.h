#pragma once

#include "platform/report/page_sink.h"

#include <QObject>

#include <functional>

namespace korva {

class PreviewPages;

// Generates the report into the preview's pages on the window's thread. It
// serves the window's events after the first page and then every few tens of
// milliseconds, so the user reads, pages and searches while later pages are
// still laid out; a cancel asked for meanwhile stops the engine at the next
// page it hands over.
class PreviewGeneration final : public QObject {
    Q_OBJECT
public:
    // Generates the report into the sink, page by page; it may throw.
    using PageGenerator = std::function<void(report::PageSink&)>;

    explicit PreviewGeneration(PreviewPages& pages);

    void setGenerator(PageGenerator generator) { generator_ = std::move(generator); }
    // A generator is set and none is running.
    bool canRun() const { return generator_ && !running_; }
    // Clears the pages and generates them anew, returning when generation has
    // ended. The generator's exception propagates; the pages so far stay.
    void run();
    // Asks the running generation to stop at the next page.
    void cancel() { cancelRequested_ = true; }

    bool running() const { return running_; }
    // True once generation has ended (finished, failed or cancelled).
    bool done() const { return done_; }

signals:
    // Generation has ended; emitted from the event loop once run() has
    // returned or thrown, so a handler may close the window or print.
    void ended();

private:
    PreviewPages& pages_;
    PageGenerator generator_;
    bool running_ = false;
    bool done_ = false;
    bool cancelRequested_ = false;
};

} // namespace korva
