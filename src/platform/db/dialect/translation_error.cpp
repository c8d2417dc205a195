/*
 * Builds the messages of TranslationError and decides which statement texts may carry a secret.
 * composeMessage puts the rule code, the offset and the reason first, and appends an excerpt of
 * the input around the offset only when mayHoldSecret finds neither IDENTIFIED nor ROLE there as a
 * whole word.
 */
#include "translation_error.h"

#include <QString>

#include <algorithm>
#include <cctype>

namespace korva::dialect {

namespace {

// Bytes at or above 0x80 count as name characters, so a word joined to a UTF-8 letter is not a
// whole word; '$' and '#' count as well.
bool isNameChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

// `word` (upper case) as a whole word anywhere in `text`, without case.
bool containsWord(std::string_view text, std::string_view word) {
    // Only the text side is upper-cased in the comparison, so `word` must already be upper case or
    // nothing ever matches.
    auto same = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
    // A match inside a longer name, such as ROLE in ROLES or USER_ROLE, is skipped and the search
    // resumes one byte later; the loop ends when std::search finds nothing more.
    for (auto it = text.begin();; ++it) {
        it = std::search(it, text.end(), word.begin(), word.end(), same);
        if (it == text.end()) return false;
        auto after = it + static_cast<std::ptrdiff_t>(word.size());
        bool startsWord = it == text.begin() || !isNameChar(*(it - 1));
        bool endsWord = after == text.end() || !isNameChar(*after);
        if (startsWord && endsWord) return true;
    }
}

// Line breaks and tabs become spaces so the message stays on one line. Example: offset 50 in a
// 100-byte input gives bytes 30..79 with "..." on both sides; the offset is clamped first, so one
// past the end still gives the tail.
std::string excerpt(std::string_view input, std::size_t offset) {
    constexpr std::size_t before = 20;
    constexpr std::size_t after = 30;
    offset = std::min(offset, input.size());
    std::size_t from = offset > before ? offset - before : 0;
    std::size_t to = std::min(input.size(), offset + after);
    std::string text;
    for (char c : input.substr(from, to - from)) text += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return (from > 0 ? "..." : "") + text + (to < input.size() ? "..." : "");
}

QString composeMessage(const std::string& code, std::size_t offset, const std::string& what, std::string_view input) {
    std::string text = code + " at offset " + std::to_string(offset) + ": " + what;
    if (!mayHoldSecret(input)) text += " (near \"" + excerpt(input, offset) + "\")";
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Broad on purpose of the rule it keeps: any statement with either word, such as one selecting a
// column named role, counts and loses its excerpt.
bool mayHoldSecret(std::string_view input) { return containsWord(input, "IDENTIFIED") || containsWord(input, "ROLE"); }

TranslationError::TranslationError(std::string code, std::size_t offset, const std::string& what,
                                   std::string_view input)
    : korva::Exception(composeMessage(code, offset, what, input)), code_(std::move(code)), offset_(offset) {}

} // namespace korva::dialect
