#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korva::dialect {

// Oracle's TO_CHAR(number, mask) for the number masks the reports use:
// digits 0 and 9, one decimal point ('.' or D), group separators (',' or G),
// the FM prefix, and S (leading or trailing) or MI (trailing) for the sign.
// Without S or MI the text starts with one position for the sign, blank when
// the number is not negative: ('09', 1) gives " 01" and ('09', -1) gives "-01".
// Rounds half away from zero; a number too large for the mask gives '#'s.
// Returns nothing for a mask outside this set.
std::optional<std::string> formatOracleNumber(std::string_view decimalDigits, bool negative, std::string_view mask);

// The same for a double or a 64-bit integer.
std::optional<std::string> formatOracleNumber(double value, std::string_view mask);
std::optional<std::string> formatOracleNumber(std::int64_t value, std::string_view mask);

// TO_CHAR(number) without a mask: the shortest text, "0.5" written ".5".
std::string oracleNumberText(double value);

} // namespace korva::dialect
