#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva::dialect {

// One significant lexeme of a statement. Whitespace and comments are not
// tokens of their own: each token owns the bytes before it (its leading
// trivia) and the comments that follow it on the same line (its trailing
// trivia), so printing every token with its trivia gives back the input.
struct Token {
    enum class Kind : std::uint8_t {
        Ident,       // unquoted name; `upper` holds it folded
        QuotedIdent, // "Name"
        String,      // '...' (an N'...' prefix is dropped on output)
        Number,
        Param,     // :name; `upper` holds the name in lower case
        Colon,     // "::", one literal colon
        Op,        // operators and punctuation, one token each
        OuterMark, // "(+)" fused after a column reference
    };
    Kind kind;
    std::uint32_t leadBegin; // start of the leading trivia
    std::uint32_t begin;     // start of the lexeme
    std::uint32_t end;       // one past the lexeme
    std::uint32_t trailEnd;  // one past the trailing trivia
    std::uint32_t textBegin; // start of the printed text (skips an N prefix)
    std::string upper;       // folded name for Ident and Param, else empty
};

struct TokenList {
    std::vector<Token> tokens;
    std::uint32_t tailBegin = 0; // trivia after the last token
};

} // namespace korva::dialect
