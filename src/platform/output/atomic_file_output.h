#pragma once

#include "descriptor_device.h"
#include "output_target.h"

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>

namespace korva::output {

// A regular file written through a temporary file in the same directory,
// renamed over it by commit() after the data reached the disk (fsync). The
// temporary file takes the permissions of the file it replaces (and, for
// root, its owner); without commit() it is removed and the file is untouched.
//
// Where the file system allows it the temporary file has no name until
// commit() links it beside the target and renames it over it at once, so a
// run that is killed leaves nothing; elsewhere it has a hidden name beside
// the target (".NAME.XXXXXX", shortened when NAME is too long for one more
// character), removed on failure and, in a program that called
// removeTemporaryOnTermination(), when SIGTERM, SIGINT or SIGHUP ends it.
class AtomicFileOutput final : public OutputTarget {
public:
    // `finalPath` is the file to create or replace; `existing` its status when it exists.
    AtomicFileOutput(const QString& name, const QString& finalPath, const std::optional<struct stat>& existing);
    ~AtomicFileOutput() override;

    QIODevice& device() override { return *device_; }
    void commit() override;

private:
    // The temporary file: closed once, and its name (while it has one that
    // is not the target's) removed. A member, so a constructor that throws
    // half-way removes it too.
    struct TemporaryFile {
        QByteArray path; // empty while the file has no name
        int fd = -1;
        TemporaryFile() = default;
        TemporaryFile(const TemporaryFile&) = delete;
        TemporaryFile& operator=(const TemporaryFile&) = delete;
        ~TemporaryFile();
    };

    bool openUnnamed();
    void openNamed();
    void linkUnnamed();
    void claimHiddenName(const std::function<bool(const QByteArray& path)>& create);
    QByteArray hiddenName() const;

    QByteArray directory_;
    QByteArray fileName_;
    long nameMax_ = 255;
    TemporaryFile temp_;
    std::unique_ptr<DescriptorDevice> device_;
};

} // namespace korva::output
