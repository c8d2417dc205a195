/*
 * Translates SET ROLE role [IDENTIFIED BY password] into a session statement, reading the role and
 * password from fixed token positions after the two leading keywords. On SQLite the role and
 * password become bound values passed to the given role function through a SELECT. On PostgreSQL a
 * SET ROLE with the role double-quoted is written. Any other shape raises TranslationError.
 */
#include "set_role.h"

#include "translation_error.h"

#include <optional>

namespace korva::dialect {

namespace {

using Kind = Token::Kind;

// The message never quotes the statement: it may hold the password.
[[noreturn]] void fail(const TokenStream& ts, std::size_t at, const char* what) {
    // A position past the last token reports the end of the SQL text.
    std::size_t offset = at < ts.size() ? ts.at(at).begin : ts.sql().size();
    throw TranslationError("E_UNSUPPORTED_STATEMENT", offset, what, ts.sql());
}

std::string unquote(std::string_view text, char quote) {
    std::string out;
    // Drops the outer quote characters and collapses doubled quotes, so 'it''s' gives it's.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        out += text[i];
        if (text[i] == quote && i + 2 < text.size() && text[i + 1] == quote) ++i;
    }
    return out;
}

} // namespace

// SET ROLE role [IDENTIFIED BY password]. The password becomes a bound
// value and never appears in the SQL text or in a message.
Statement translateSetRole(const TokenStream& ts, Target target, const std::string& roleFunction) {
    std::size_t end = ts.size();
    // Ignores a trailing ";". Index 2 is the role, after SET and ROLE.
    if (ts.isOp(end - 1, ";")) --end;
    std::size_t k = 2;
    if (!ts.isName(k)) fail(ts, k, "SET ROLE needs one role name");
    std::string role = ts.isKind(k, Kind::Ident) ? ts.at(k).upper : unquote(ts.text(k), '"');
    std::size_t roleToken = k++;
    Statement st{Statement::Kind::Session, {}, {}, {}};
    std::optional<Bind> password;
    if (k < end) {
        // IDENTIFIED BY must be followed by exactly one token, which is the last one.
        if (!(ts.isKeyword(k, "IDENTIFIED") && ts.isKeyword(k + 1, "BY") && k + 3 == end))
            fail(ts, k, "SET ROLE takes one role and an optional IDENTIFIED BY");
        const std::size_t p = k + 2;
        switch (ts.at(p).kind) {
        case Kind::Param: password = Bind{ts.at(p).upper, std::nullopt, {}}; break;
        case Kind::QuotedIdent: password = Bind{{}, unquote(ts.text(p), '"'), {}}; break;
        case Kind::String: password = Bind{{}, unquote(ts.text(p), '\''), {}}; break;
        case Kind::Ident:
        case Kind::Number: password = Bind{{}, std::string(ts.text(p)), {}}; break;
        default: fail(ts, p, "the password of SET ROLE is not a name or literal");
        }
    }
    if (target == Target::SQLite) {
        if (roleFunction.empty()) fail(ts, 0, "this database has no roles to set");
        st.binds.push_back(Bind{{}, role, {}});
        if (password) st.binds.push_back(*password);
        st.sql = "SELECT " + roleFunction + (password ? "(?1, ?2)" : "(?1, NULL)");
    } else {
        // An unquoted role is printed by its name key, a quoted one verbatim; any embedded " is
        // doubled.
        std::string name = ts.isKind(roleToken, Kind::Ident) ? ts.nameKey(roleToken) : role;
        std::string quoted = "\"";
        for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        st.sql = "SET ROLE " + quoted + "\"";
    }
    return st;
}

} // namespace korva::dialect
