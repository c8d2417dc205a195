#pragma once

#include <cstdint>

namespace korva::soap {

// The flags of one element of a type's XML sequence, a bit set held in the
// property's index.
enum ElementFlag : std::uint8_t {
    efOptional = 1,    // may be absent; stored only once assigned
    efUnbounded = 2,   // repeats: an array written without a wrapper element
    efNillable = 4,    // may be sent as an explicit nil
    efUnqualified = 8, // written without namespace
    efReference = 128, // refers to a global element (the schema of a dataset result)
};
using ElementFlags = std::uint8_t;

} // namespace korva::soap
