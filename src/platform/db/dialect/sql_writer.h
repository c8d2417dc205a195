#pragma once

#include <string>
#include <string_view>

namespace korva::dialect {

// Builds the output text. Guarantees two things the rewrites rely on: a line
// comment is always followed by a line break before more text, and two words
// are never glued into one (nor "-" "-" into a comment) when a rewrite puts
// them side by side.
class SqlWriter {
public:
    // Text of a token or of a rewrite.
    void text(std::string_view s);
    // Whitespace and comments taken from the input.
    void trivia(std::string_view s);
    // Only the comments of a piece of trivia, each followed by a blank, for
    // tokens that are dropped or moved.
    void commentsOf(std::string_view s);
    // Ends the statement: closes a pending line comment.
    std::string finish();

private:
    void endPendingLineComment(std::string_view next);
    std::string out_;
    bool needNewline_ = false;
};

} // namespace korva::dialect
