#pragma once

#include "token.h"

#include <string_view>

namespace korva::dialect {

// Splits an Oracle statement into tokens (see Token). Parameters are ":name"
// with a name of letters, digits and underscores (it may start with a digit);
// "::" is one literal colon; nothing inside literals, quoted identifiers or
// comments is a parameter. "(+)" after a column reference becomes one
// OuterMark token.
//
// Throws TranslationError for an unterminated literal, quoted identifier or
// comment, for q'...' literals, for a "(+)" that does not follow a column, and
// for characters the target databases would read as parameter marks
// ('?', '@', '$' outside names), which would otherwise bind NULL silently.
TokenList tokenize(std::string_view sql);

// The text of a token as written (the N of N'...' excluded).
inline std::string_view tokenText(std::string_view sql, const Token& t)
{
    return sql.substr(t.textBegin, t.end - t.textBegin);
}

} // namespace korva::dialect
