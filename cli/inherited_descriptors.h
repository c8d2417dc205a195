#pragma once

// The descriptors the batch tool was started with. A name such as /dev/fd/4
// may stand only for one of them: a descriptor the program opened itself (a
// database file, the server's socket) is never an output, or the report would
// go into the database or the server's connection.
namespace korva::cli {

// Records which descriptors are open. Call first thing in main, before
// anything opens a file.
void recordInheritedDescriptors();

// Whether descriptor `fd` was open when recordInheritedDescriptors() ran.
bool wasOpenAtStart(int fd);

} // namespace korva::cli
