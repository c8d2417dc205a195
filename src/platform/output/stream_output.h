#pragma once

#include "descriptor_device.h"
#include "output_target.h"

namespace korva::output {

// Output written straight into a descriptor: standard output, a descriptor
// the caller passed down, or a character device or FIFO this tool opened.
// Bytes reach the reader as they are made; commit() checks the last flush and,
// for a descriptor opened here, its close.
class StreamOutput final : public OutputTarget {
public:
    // `ownsDescriptor`: the descriptor was opened here and is closed here.
    StreamOutput(const QString& name, int fd, bool ownsDescriptor);
    ~StreamOutput() override;

    QIODevice& device() override { return device_; }
    void commit() override;

private:
    int fd_;
    bool owns_;
    DescriptorDevice device_;
};

} // namespace korva::output
