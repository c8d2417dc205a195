#pragma once

#include <csignal>

// In a program that installs the handler (the batch tool), the name of an
// unfinished output file is removed when SIGTERM, SIGINT or SIGHUP ends the
// program, so a stopped run leaves nothing behind; the signal then ends the
// program as it would have, and the exit status names it.
namespace korva::output {

// Installs the handler for each of the three signals that is not ignored (a
// run started with nohup or in the background keeps ignoring them). Call once
// in main, before anything else starts.
void removeTemporaryOnTermination();

// While one lives, the three signals wait: creating or retiring a name and
// telling the handler about it are one step for them. Held on this thread; a
// handler that runs on another thread waits until the step is done. Nests.
class TerminationHeld {
public:
    TerminationHeld();
    ~TerminationHeld();
    TerminationHeld(const TerminationHeld&) = delete;
    TerminationHeld& operator=(const TerminationHeld&) = delete;

private:
    sigset_t previous_;
};

// The file name the handler removes, or null for none. The text must stay as
// it is until it is replaced or cleared. Call inside a TerminationHeld.
void setTemporaryToRemove(const char* path);

} // namespace korva::output
