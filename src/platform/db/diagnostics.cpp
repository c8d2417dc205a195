#include "diagnostics.h"

#include <mutex>
#include <utility>

namespace korva::db {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DiagnosticSink& currentSink() {
    static DiagnosticSink sink;
    return sink;
}

} // namespace

void setDiagnosticSink(DiagnosticSink sink) {
    const std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void diagnose(const QString& line) {
    // Held while the sink runs, so that a sink being replaced is never
    // called after setDiagnosticSink returned.
    const std::lock_guard lock(sinkMutex());
    if (currentSink()) currentSink()(line);
}

} // namespace korva::db
