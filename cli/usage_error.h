#pragma once

#include "platform/exception.h"

namespace korva::cli {

// A command line the tool cannot understand: an unknown, missing or repeated
// option, a missing value, a stray argument. main reports it with a pointer
// to --help and exit status 2; a refused value is a plain korva::Exception.
class UsageError : public korva::Exception {
public:
    using Exception::Exception;
};

} // namespace korva::cli
