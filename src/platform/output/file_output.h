#pragma once

#include "output_target.h"

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>

namespace korva::output {

// What a file name leads to, looked at once before it is opened. Through a
// symbolic link the file it points to is written and the link stays; a
// dangling link is followed to where it points, as the shell would.
struct FileDestination {
    QString name;                        // as given: messages name it
    QString target;                      // the file the bytes end in
    std::optional<struct stat> existing; // the target's status, when it exists
};

// Throws OutputError when the name cannot be looked at (empty, a folder on
// the way that cannot be searched, a loop of links).
FileDestination lookUpDestination(const QString& name);

// "a directory", "a block device", "a socket", else "not a file, device or FIFO".
QString describeFileKind(mode_t mode);

// Opens `destination` for writing. A regular file, new or existing, is
// written whole or not at all and keeps its mode and owner (AtomicFileOutput);
// a character device or a FIFO is written straight into (opening a FIFO
// waits for its reader). Throws OutputError before anything is written for
// anything else (a directory, a block device, a socket), for a
// write-protected file (unless root runs it: a shell's redirection and cp
// refuse it too, though a rename would need only the folder's permission) and
// for a folder where no file can be made. `checkOpened`, when set, is given
// the status of a device or FIFO once it is open and may throw to refuse it.
std::unique_ptr<OutputTarget> openDestination(const FileDestination& destination,
                                              const std::function<void(const struct stat& opened)>& checkOpened = {});

// lookUpDestination and openDestination in one: how a window's export opens its file.
std::unique_ptr<OutputTarget> openFileOutput(const QString& name);

} // namespace korva::output
