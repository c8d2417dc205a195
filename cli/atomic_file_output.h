#pragma once

#include "descriptor_device.h"
#include "output_target.h"

#include <sys/stat.h>

#include <memory>
#include <optional>

namespace korva::cli {

// A regular file written through a temporary file in the same directory,
// renamed over it by commit() after the data reached the disk (fsync). The
// temporary file takes the permissions of the file it replaces (and, for
// root, its owner); without commit() it is removed and the file is untouched.
class AtomicFileOutput final : public OutputTarget {
public:
    // `finalPath` is the file to create or replace; `existing` its status when it exists.
    AtomicFileOutput(const QString& name, const QString& finalPath, const std::optional<struct stat>& existing);
    ~AtomicFileOutput() override;

    QIODevice& device() override { return *device_; }
    void commit() override;

private:
    // The temporary file: closed once, and removed unless it was renamed into
    // place. A member, so a constructor that throws half-way removes it too.
    struct TemporaryFile {
        QByteArray path;
        int fd = -1;
        bool renamed = false;
        TemporaryFile() = default;
        TemporaryFile(const TemporaryFile&) = delete;
        TemporaryFile& operator=(const TemporaryFile&) = delete;
        ~TemporaryFile();
    };

    QString finalPath_;
    TemporaryFile temp_;
    std::unique_ptr<DescriptorDevice> device_;
};

} // namespace korva::cli
