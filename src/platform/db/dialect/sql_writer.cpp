/*
 * Assembles output SQL from token text and input trivia while guarding the joint between
 * consecutive writes. text() puts a blank wherever the last output byte and the next byte would
 * merge into one word or into a comment delimiter. trivia() records whether its piece left a line
 * comment open, and the next write or finish() then starts a new line first. commentsOf() passes
 * each comment through text(" ") and trivia(), so both rules apply to it.
 */
#include "sql_writer.h"

#include <cctype>

namespace korva::dialect {

namespace {

// Same byte set as an identifier part in the tokenizer, so two names written side by side are
// always kept apart.
bool isWordChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// True when the trivia ends inside a line comment (no line break after it).
bool endsInLineComment(std::string_view s) {
    std::size_t i = 0;
    bool open = false;
    while (i < s.size()) {
        if (s[i] == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            std::size_t e = s.find_first_of("\r\n", i);
            if (e == std::string_view::npos) return true;
            i = e;
            open = false;
        } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? s.size() : e + 2;
            open = false;
        } else {
            ++i;
        }
    }
    return open;
}

} // namespace

// A line comment written last must end before anything else follows it,
// or it would swallow the rest of the statement.
void SqlWriter::endPendingLineComment(std::string_view next) {
    if (!needNewline_) return;
    // Callers return early on empty input, so front() always has a byte to read. A piece that
    // already starts with a line break needs none added.
    if (next.front() != '\n' && next.front() != '\r') out_ += '\n';
    needNewline_ = false;
}

void SqlWriter::text(std::string_view s) {
    if (s.empty()) return;
    endPendingLineComment(s);
    if (!out_.empty()) {
        char last = out_.back();
        char first = s.front();
        // Example: "a" then "b" gives "a b", and "-" then "-" gives "- -" rather than a new line
        // comment.
        bool glue = (isWordChar(last) && isWordChar(first)) || (last == '-' && first == '-') ||
                    (last == '/' && first == '*') || (last == '*' && first == '/');
        if (glue) out_ += ' ';
    }
    out_ += s;
}

void SqlWriter::trivia(std::string_view s) {
    if (s.empty()) return;
    endPendingLineComment(s);
    out_ += s;
    needNewline_ = endsInLineComment(s);
}

void SqlWriter::commentsOf(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            std::size_t e = s.find_first_of("\r\n", i);
            if (e == std::string_view::npos) e = s.size();
            text(" ");
            trivia(s.substr(i, e - i));
            i = e;
        } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            e = e == std::string_view::npos ? s.size() : e + 2;
            text(" ");
            trivia(s.substr(i, e - i));
            i = e;
        } else {
            ++i;
        }
    }
}

std::string SqlWriter::finish() {
    if (needNewline_) out_ += '\n';
    needNewline_ = false;
    // The text is moved out, so the writer's buffer is left valid but unspecified and should not
    // be relied on afterwards.
    return std::move(out_);
}

} // namespace korva::dialect
