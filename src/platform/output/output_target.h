#pragma once

#include "platform/exception.h"

#include <QIODevice>
#include <QString>

namespace korva::output {

// A failure to write an output: the message names the output and gives the
// system's reason ("Cannot write to 'r.pdf': No space left on device"), and
// reason() alone lets a caller phrase it its own way.
class OutputError : public Exception {
public:
    OutputError(const QString& message, QString reason) : Exception(message), reason_(std::move(reason)) {}
    const QString& reason() const noexcept { return reason_; }

private:
    QString reason_;
};

// Where a program writes a file or a stream. A regular file is written whole
// or not at all (AtomicFileOutput); a descriptor, a character device or a FIFO
// is written straight into (StreamOutput), so a device stays a device and a
// reader of a pipe gets the bytes as they are made.
class OutputTarget {
public:
    explicit OutputTarget(QString name) : name_(std::move(name)) {}
    virtual ~OutputTarget() = default;
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // Where the bytes go; a failed write is remembered and reported by commit().
    virtual QIODevice& device() = 0;
    // Makes the output final. Throws OutputError naming the output and the
    // system's reason when a write, the flush or the final step failed.
    virtual void commit() = 0;
    // The output as the user named it ("standard output" for -).
    const QString& name() const { return name_; }

    // Throws OutputError: "Cannot write to 'NAME': reason" ("standard output" unquoted).
    [[noreturn]] void fail(const QString& reason) const;

private:
    QString name_;
};

} // namespace korva::output
