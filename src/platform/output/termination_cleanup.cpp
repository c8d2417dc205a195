#include "termination_cleanup.h"

#include <unistd.h>

#include <atomic>

namespace korva::output {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Read by the handler, so lock-free: a signal handler may touch nothing else.
std::atomic<const char*> toRemove{nullptr};
std::atomic<int> stepsInProgress{0};
static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

// Only async-signal-safe calls: unlink, sigaction, raise.
extern "C" void onTermination(int signal) {
    // A step held on another thread takes a few system calls; then the name is settled.
    while (stepsInProgress.load() > 0) {}
    if (const char* path = toRemove.exchange(nullptr)) ::unlink(path);
    struct sigaction original {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    ::sigaction(signal, &original, nullptr);
    // Blocked while this handler runs; delivered with the default action as it returns.
    ::raise(signal);
}

} // namespace

void removeTemporaryOnTermination() {
    for (const int signal : kSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onTermination;
        action.sa_mask = terminationSignals(); // one handler at a time
        ::sigaction(signal, &action, nullptr);
    }
}

TerminationHeld::TerminationHeld() {
    const sigset_t held = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
    ++stepsInProgress;
}

TerminationHeld::~TerminationHeld() {
    --stepsInProgress;
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void setTemporaryToRemove(const char* path) { toRemove.store(path); }

} // namespace korva::output
