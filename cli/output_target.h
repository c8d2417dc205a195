#pragma once

#include "file_identity.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

namespace korva::cli {

// Where the batch tool writes a report. A regular file (new or existing) is
// written atomically: a temporary file beside it is renamed over it only when
// everything was written, so a failure leaves the old file as it was and no
// partial file behind. Anything else (standard output, /dev/stdout,
// /dev/fd/N, a character device, a FIFO) is written straight into, so a
// device stays a device and a reader of a FIFO or a pipe gets the bytes.
class OutputTarget {
public:
    explicit OutputTarget(QString name) : name_(std::move(name)) {}
    virtual ~OutputTarget() = default;
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // Where the bytes go; a failed write is remembered and reported by commit().
    virtual QIODevice& device() = 0;
    // Makes the output final. Throws korva::Exception naming the output and
    // the system's reason when a write, the flush or the final step failed.
    virtual void commit() = 0;
    // The output as the user named it ("standard output" for -).
    const QString& name() const { return name_; }

protected:
    [[noreturn]] void fail(const QString& reason) const;

private:
    QString name_;
};

// Opens the output that `path` names ("-" is standard output). Refuses, with
// korva::Exception and before anything is written, a path that is the same
// file as one of `protectedFiles` (the database being read) or a journal name
// among them, a directory, a block device, a socket, a write-protected file
// (unless root runs it), a descriptor that is not open for writing and a
// /dev/fd name of a descriptor that the program was not started with.
// Opening a FIFO waits for its reader, as any writer of a FIFO does.
std::unique_ptr<OutputTarget> openOutputTarget(const QString& path, const std::vector<FileIdentity>& protectedFiles);

} // namespace korva::cli
