#pragma once

#include "token.h"

#include <string>
#include <string_view>
#include <vector>

namespace korva::dialect {

// Splits an Oracle statement into tokens (see Token). Parameters are ":name"
// with a name written like an identifier (letters of any script, digits, '_',
// '$', '#'), which may start with a digit but not with '$' or '#';
// "::" is one literal colon; nothing inside literals, quoted identifiers or
// comments is a parameter. "(+)" after a column reference becomes one
// OuterMark token.
//
// Throws TranslationError for an unterminated literal, quoted identifier or
// comment, for q'...' literals, for a "(+)" that does not follow a column, and
// for characters the target databases would read as parameter marks
// ('?', '@', '$' outside names), which would otherwise bind NULL silently.
TokenList tokenize(std::string_view sql);

// The parameter names of a statement as the translation binds them: distinct
// without case, in order of first appearance, as first written. The same
// lexer as tokenize(), but it never throws: a text still being written (an
// open comment or literal, a character the translator refuses) gives the
// names found so far, and the translation reports the fault when it runs.
std::vector<std::string> parameterNames(std::string_view sql);

// The text of a token as written (the N of N'...' excluded).
inline std::string_view tokenText(std::string_view sql, const Token& t) {
    return sql.substr(t.textBegin, t.end - t.textBegin);
}

} // namespace korva::dialect
