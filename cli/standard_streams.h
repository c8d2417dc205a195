#pragma once

// Standard input, output and error of the batch tool. A program started with
// one of them closed would hand that descriptor number to the next file it
// opens, and "standard output" would then be that file (a database file, say).
namespace korva::cli {

// Fills each closed descriptor 0, 1 and 2 with /dev/null and remembers that
// it was closed. Call first thing in main, before anything opens a file.
void reserveStandardStreams();

// Whether descriptor `fd` (0, 1 or 2) was closed when the program started.
bool standardStreamWasClosed(int fd);

} // namespace korva::cli
