#pragma once

#include "platform/exception.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace korva::dialect {

// A statement the translator refuses. `code` names the rule (E_...), `offset`
// is the byte offset in the input of the offending token. The message says
// what is wrong and shows a short excerpt of the input around the offset,
// except for statements that may carry a password (SET ROLE ... IDENTIFIED BY),
// whose text never appears in an error.
class TranslationError : public korva::Exception {
public:
    TranslationError(std::string code, std::size_t offset, const std::string& what, std::string_view input);

    const std::string& code() const noexcept { return code_; }
    std::size_t offset() const noexcept { return offset_; }

private:
    std::string code_;
    std::size_t offset_;
};

// True when the text may hold a secret and must not be quoted anywhere.
bool mayHoldSecret(std::string_view input);

} // namespace korva::dialect
