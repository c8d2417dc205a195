/*
 * Splits SQL text into tokens with byte offsets and attaches whitespace and comments to them, so
 * that the tokens and their trivia cover the input without gaps. The Lexer reads one token at a
 * time; after each token it extends the token's trailing span over comments on the same line, and
 * the next token's leading span starts where that span ends. In strict mode it rejects
 * unterminated quotes and comments, q-quoted literals and parameter-like characters, and it fuses
 * "(+)". Lenient mode, used by parameterNames, never fails, runs unclosed text to the end and does
 * not fuse.
 */
#include "tokenizer.h"

#include "translation_error.h"

#include <algorithm>
#include <cctype>

namespace korva::dialect {

namespace {

// Bytes of 0x80 and above are accepted, so multibyte UTF-8 letters stay inside one name.
bool isIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isIdentPart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }
// A parameter name is written like an identifier (letters of any script,
// digits, '_', '$', '#'), except that it may start with a digit and not with
// '$' or '#'. Query lists parameters with this same lexer, so the names it
// asks values for are the names the translation binds.
bool isParamStart(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
bool isParamPart(unsigned char c) { return isParamStart(c) || c == '$' || c == '#'; }
bool isDigit(unsigned char c) { return std::isdigit(c) != 0; }

std::string folded(std::string_view text, bool toUpper) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(toUpper ? std::toupper(static_cast<unsigned char>(c))
                                      : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

class Lexer {
public:
    Lexer(std::string_view sql, bool lenient) : sql_(sql), lenient_(lenient) {}

    TokenList run() {
        TokenList list;
        std::size_t leadBegin = 0;
        for (;;) {
            // Whatever skipTrivia passes over, together with the spaces that scanTrailing gave
            // back, becomes the next token's leading trivia.
            skipTrivia();
            if (pos_ >= sql_.size()) break;
            Token token = next();
            token.leadBegin = static_cast<std::uint32_t>(leadBegin);
            token.trailEnd = token.end;
            list.tokens.push_back(std::move(token));
            pos_ = list.tokens.back().end;
            scanTrailing(list.tokens.back());
            leadBegin = pos_;
        }
        list.tailBegin = static_cast<std::uint32_t>(leadBegin);
        // Fusing runs after the whole list is built, because it needs the three tokens that follow
        // each "(".
        if (!lenient_) fuseOuterMarks(list);
        return list;
    }

private:
    [[noreturn]] void fail(const char* code, std::size_t at, const std::string& what) {
        throw TranslationError(code, at, what, sql_);
    }

    char at(std::size_t i) const { return i < sql_.size() ? sql_[i] : '\0'; }

    // Skips one comment starting at pos_; false when there is none.
    bool skipComment() {
        // A line comment stops before its line break and does not consume it.
        if (at(pos_) == '-' && at(pos_ + 1) == '-') {
            while (pos_ < sql_.size() && sql_[pos_] != '\n' && sql_[pos_] != '\r') ++pos_;
            return true;
        }
        if (at(pos_) == '/' && at(pos_ + 1) == '*') {
            std::size_t close = sql_.find("*/", pos_ + 2);
            if (close == std::string_view::npos) {
                // Lenient mode takes the rest of the text as the comment.
                if (!lenient_) fail("E_LEX_UNTERMINATED", pos_, "comment is not closed");
                pos_ = sql_.size();
                return true;
            }
            pos_ = close + 2;
            return true;
        }
        return false;
    }

    void skipTrivia() {
        while (pos_ < sql_.size()) {
            if (std::isspace(static_cast<unsigned char>(sql_[pos_])))
                ++pos_;
            else if (!skipComment())
                return;
        }
    }

    // Comments after a token on its own line belong to that token.
    void scanTrailing(Token& token) {
        std::size_t p = pos_;
        for (;;) {
            std::size_t q = p;
            while (q < sql_.size() && (sql_[q] == ' ' || sql_[q] == '\t')) ++q;
            pos_ = q;
            if (!skipComment()) {
                // With no comment, the blanks are given back and become the next token's leading
                // trivia.
                pos_ = p;
                break;
            }
            p = pos_;
            token.trailEnd = static_cast<std::uint32_t>(p);
            if (sql_[q] == '-') break; // a line comment ends the line
        }
        pos_ = token.trailEnd;
    }

    Token make(Token::Kind kind, std::size_t begin, std::size_t end) {
        // leadBegin and trailEnd are set later by run(); textBegin starts at begin.
        Token t{kind,
                0,
                static_cast<std::uint32_t>(begin),
                static_cast<std::uint32_t>(end),
                0,
                static_cast<std::uint32_t>(begin),
                {}};
        return t;
    }

    std::size_t quotedEnd(std::size_t open, char quote, const char* what) {
        std::size_t p = open + 1;
        for (;;) {
            std::size_t close = sql_.find(quote, p);
            if (close == std::string_view::npos) {
                if (lenient_) return sql_.size();
                fail("E_LEX_UNTERMINATED", open, std::string(what) + " is not closed");
            }
            // A doubled quote is an escaped quote: 'it''s' is read as one literal.
            if (at(close + 1) == quote) {
                p = close + 2;
                continue;
            }
            return close + 1;
        }
    }

    Token next() {
        const std::size_t b = pos_;
        const unsigned char c = static_cast<unsigned char>(sql_[b]);
        const unsigned char c1 = static_cast<unsigned char>(at(b + 1));

        // Without these checks, q'...' would lex as a name q followed by an ordinary string.
        if (!lenient_ && (c == 'q' || c == 'Q') && c1 == '\'')
            fail("E_LEX_UNSUPPORTED", b, "q-quoted literals are not supported");
        if (!lenient_ && (c == 'n' || c == 'N') && (c1 == 'q' || c1 == 'Q') && at(b + 2) == '\'')
            fail("E_LEX_UNSUPPORTED", b, "q-quoted literals are not supported");
        // The N stays inside the token's span for offsets, but textBegin skips it.
        if ((c == 'n' || c == 'N') && c1 == '\'') {
            Token t = make(Token::Kind::String, b, quotedEnd(b + 1, '\'', "string literal"));
            t.textBegin = static_cast<std::uint32_t>(b + 1);
            return t;
        }
        if (c == '\'') return make(Token::Kind::String, b, quotedEnd(b, '\'', "string literal"));
        if (c == '"') {
            std::size_t e = quotedEnd(b, '"', "quoted identifier");
            return make(Token::Kind::QuotedIdent, b, e);
        }
        if (isIdentStart(c)) {
            std::size_t e = b + 1;
            while (e < sql_.size() && isIdentPart(static_cast<unsigned char>(sql_[e]))) ++e;
            Token t = make(Token::Kind::Ident, b, e);
            t.upper = folded(sql_.substr(b, e - b), true);
            return t;
        }
        if (isDigit(c) || (c == '.' && isDigit(c1))) {
            std::size_t e = b;
            while (isDigit(static_cast<unsigned char>(at(e)))) ++e;
            // A fraction is read only when the dot is not part of "..": in "1..2" the number is
            // just 1.
            if (at(e) == '.' && at(e + 1) != '.') {
                ++e;
                while (isDigit(static_cast<unsigned char>(at(e)))) ++e;
            }
            // An exponent is read only when digits follow it: "1e5" and "1e-5" are numbers, while
            // "1e" is 1 followed by the name e.
            if ((at(e) == 'e' || at(e) == 'E') &&
                (isDigit(static_cast<unsigned char>(at(e + 1))) ||
                 ((at(e + 1) == '+' || at(e + 1) == '-') && isDigit(static_cast<unsigned char>(at(e + 2)))))) {
                e += 2;
                while (isDigit(static_cast<unsigned char>(at(e)))) ++e;
            }
            return make(Token::Kind::Number, b, e);
        }
        if (c == ':') {
            if (c1 == ':') return make(Token::Kind::Colon, b, b + 2);
            // The name is stored lower-cased in upper, so :Id and :ID bind the same value.
            if (isParamStart(c1)) {
                std::size_t e = b + 1;
                while (e < sql_.size() && isParamPart(static_cast<unsigned char>(sql_[e]))) ++e;
                Token t = make(Token::Kind::Param, b, e);
                t.upper = folded(sql_.substr(b + 1, e - b - 1), false);
                return t;
            }
            // ":=" is one operator; a lone ":" is an operator of its own.
            if (c1 == '=') return make(Token::Kind::Op, b, b + 2);
            return make(Token::Kind::Op, b, b + 1);
        }
        if (!lenient_ && (c == '?' || c == '@' || c == '$'))
            fail("E_LEX_UNSUPPORTED", b,
                 std::string("the character '") + static_cast<char>(c) +
                     "' is not allowed here (the database would read it as a parameter)");
        static constexpr std::string_view twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>"};
        for (std::string_view op : twoChar)
            if (sql_.substr(b, 2) == op) return make(Token::Kind::Op, b, b + 2);
        // Any other byte is one operator token; the database judges it.
        return make(Token::Kind::Op, b, b + 1);
    }

    bool isOp(const Token& t, char c) const {
        return t.kind == Token::Kind::Op && t.end - t.begin == 1 && sql_[t.begin] == c;
    }

    void fuseOuterMarks(TokenList& list) {
        auto& v = list.tokens;
        std::vector<Token> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The three are separate tokens, so "( + )" with blanks or comments inside is fused
            // too. The mark keeps the "(" token's leading trivia and the ")" token's trailing
            // trivia, and anything between them stays inside the mark's span.
            if (i + 2 < v.size() && isOp(v[i], '(') && isOp(v[i + 1], '+') && isOp(v[i + 2], ')')) {
                bool afterColumn = !out.empty() && (out.back().kind == Token::Kind::Ident ||
                                                    out.back().kind == Token::Kind::QuotedIdent);
                // The mark must follow a name token, otherwise the statement is rejected.
                if (!afterColumn) fail("E_MARK_NOT_ON_COLUMN", v[i].begin, "(+) must follow a column reference");
                Token mark = v[i];
                mark.kind = Token::Kind::OuterMark;
                mark.end = v[i + 2].end;
                mark.trailEnd = v[i + 2].trailEnd;
                out.push_back(mark);
                i += 2;
                continue;
            }
            out.push_back(std::move(v[i]));
        }
        v = std::move(out);
    }

    std::string_view sql_;
    bool lenient_;
    std::size_t pos_ = 0;
};

} // namespace

TokenList tokenize(std::string_view sql) {
    // Token offsets are 32-bit, so the text must stay below that range, with room left for
    // one-past-the-end values.
    if (sql.size() >= 0xFFFFFFF0u) throw TranslationError("E_TOO_LONG", 0, "statement text is too long", {});
    return Lexer(sql, false).run();
}

std::vector<std::string> parameterNames(std::string_view sql) {
    std::vector<std::string> names;
    std::vector<std::string> seen; // folded, as binds name them
    // Lenient, so names are still listed from text that translation would reject.
    for (const Token& t : Lexer(sql, true).run().tokens) {
        if (t.kind != Token::Kind::Param) continue;
        if (std::find(seen.begin(), seen.end(), t.upper) != seen.end()) continue;
        seen.push_back(t.upper);
        // Keeps the first spelling, as written and without the colon: ":Id ... :ID" gives {"Id"}.
        names.emplace_back(sql.substr(t.begin + 1, t.end - t.begin - 1));
    }
    return names;
}

} // namespace korva::dialect
