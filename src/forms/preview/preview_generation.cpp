#include "preview_generation.h"

#include "preview_pages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace korva {

namespace {

// Thrown from the sink to stop the engine when a cancel was asked for.
struct GenerationCancelled {};

// How often, at most, the window's events are served while pages are generated.
constexpr int kServeEventsEveryMs = 40;

// Keeps each page as the engine finishes it and serves the window's events now and then.
class ServingSink final : public report::PageSink {
public:
    ServingSink(PreviewPages& pages, const bool& cancelRequested) : pages_(pages), cancelRequested_(cancelRequested) {
        sinceServed_.start();
    }

    void addPage(report::Page page) override {
        if (cancelRequested_) throw GenerationCancelled();
        pages_.add(std::move(page));
        if (pages_.count() == 1 || sinceServed_.elapsed() >= kServeEventsEveryMs) {
            QCoreApplication::processEvents();
            sinceServed_.restart();
        }
        if (cancelRequested_) throw GenerationCancelled();
    }

private:
    PreviewPages& pages_;
    const bool& cancelRequested_;
    QElapsedTimer sinceServed_;
};

} // namespace

PreviewGeneration::PreviewGeneration(PreviewPages& pages) : pages_(pages) {}

void PreviewGeneration::run() {
    if (!canRun()) return;
    running_ = true;
    done_ = false;
    cancelRequested_ = false;
    pages_.clear();
    // Whatever way generation ends, the pages are complete and the window learns it once the stack has unwound.
    struct Ended {
        PreviewGeneration& generation;
        ~Ended() {
            generation.running_ = false;
            generation.done_ = true;
            generation.pages_.setComplete();
            QMetaObject::invokeMethod(
                &generation, [g = &generation] { emit g->ended(); }, Qt::QueuedConnection);
        }
    } ended{*this};
    ServingSink sink(pages_, cancelRequested_);
    try {
        generator_(sink);
    } catch (const GenerationCancelled&) {
        // a cancel was asked for
    }
}

} // namespace korva
