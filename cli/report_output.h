#pragma once

#include "file_identity.h"

#include "platform/output/output_target.h"

#include <QString>

#include <memory>
#include <vector>

namespace korva::cli {

// Opens the output that `path` names ("-" is standard output): a regular
// file is written whole or not at all; standard output, /dev/stdout,
// /dev/fd/N, a character device or a FIFO is written straight into (see
// output::openDestination). Refuses, with korva::Exception and before
// anything is written, a path that is the same file as one of
// `protectedFiles` (the database being read) or a journal name among them, a
// directory, a block device, a socket, a write-protected file (unless root
// runs it), a descriptor that is not open for writing and a /dev/fd name of a
// descriptor that the program was not started with. Opening a FIFO waits for
// its reader, as any writer of a FIFO does.
std::unique_ptr<output::OutputTarget> openReportOutput(const QString& path,
                                                       const std::vector<FileIdentity>& protectedFiles);

} // namespace korva::cli
