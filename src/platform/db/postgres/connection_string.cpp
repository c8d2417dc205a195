#include "connection_string.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace korva::db {

namespace {

const QString kHidden = QStringLiteral("***");

// Any URI scheme followed by "//": a mistyped scheme still carries a password.
const QRegularExpression& uriStart() {
    static const QRegularExpression start(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://)"));
    return start;
}

// A password word of key=value text: the name, "=" with the spaces libpq
// skips, and the value, quoted (backslash escapes, to the closing quote or
// the end) or bare (to the next space, backslash escapes).
const QRegularExpression& passwordWord() {
    static const QRegularExpression word(
        QStringLiteral(R"((?<![\w])((?:ssl)?password\s*=\s*)('(?:[^'\\]|\\.)*'?|(?:\\.|[^\s'\\])(?:\\.|[^\s\\])*))"),
        QRegularExpression::CaseInsensitiveOption);
    return word;
}

QString percentDecoded(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

bool isPasswordName(const QString& name) {
    const QString decoded = percentDecoded(name).trimmed();
    return decoded.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 ||
           decoded.compare(QLatin1String("sslpassword"), Qt::CaseInsensitive) == 0;
}

// A password word's value as libpq reads it: quotes and escaping backslashes removed.
QString unescapedValue(const QString& written) {
    QString value;
    const bool quoted = written.startsWith(u'\'');
    for (qsizetype i = quoted ? 1 : 0; i < written.size(); ++i) {
        if (written[i] == u'\\' && i + 1 < written.size()) {
            value += written[++i];
            continue;
        }
        if (quoted && written[i] == u'\'') break;
        value += written[i];
    }
    return value;
}

// Where a password stands in a text: [begin, end), and whether it is written
// as in a URI (percent-encoded) or as a key=value word (quoted, escaped).
struct PasswordAt {
    qsizetype begin;
    qsizetype end;
    bool inUri;
};

// The passwords of the URI whose scheme ends at `afterScheme` and which ends at `end`.
std::vector<PasswordAt> uriPasswords(const QString& text, qsizetype afterScheme, qsizetype end) {
    std::vector<PasswordAt> found;
    // libpq: the user information runs to the first '@' before any '/'; the
    // password is what follows its first ':'.
    qsizetype p = afterScheme;
    while (p < end && text[p] != u'@' && text[p] != u'/') ++p;
    qsizetype hostStart = afterScheme;
    if (p < end && text[p] == u'@') {
        const qsizetype colon = text.indexOf(u':', afterScheme);
        if (colon >= 0 && colon < p) found.push_back({colon + 1, p, true});
        hostStart = p + 1;
    }
    // The query: parameters split at '&', each name=value.
    const qsizetype query = text.indexOf(u'?', hostStart);
    if (query < 0 || query >= end) return found;
    for (qsizetype param = query + 1; param < end;) {
        qsizetype next = text.indexOf(u'&', param);
        if (next < 0 || next > end) next = end;
        const qsizetype equals = text.indexOf(u'=', param);
        if (equals >= 0 && equals < next && isPasswordName(text.mid(param, equals - param)))
            found.push_back({equals + 1, next, true});
        param = next + 1;
    }
    return found;
}

// Where each password of `text` stands, URIs and key=value words alike, in order.
std::vector<PasswordAt> passwordsAt(const QString& text) {
    std::vector<PasswordAt> found;
    struct Span {
        qsizetype begin;
        qsizetype end;
    };
    std::vector<Span> uris;
    auto starts = uriStart().globalMatch(text);
    while (starts.hasNext()) {
        const QRegularExpressionMatch m = starts.next();
        if (!uris.empty() && m.capturedStart() < uris.back().end) continue; // a scheme inside a URI
        qsizetype end = text.size();
        if (m.capturedStart() > 0) {
            end = m.capturedEnd();
            while (end < text.size() && !text[end].isSpace() && text[end] != u'"' && text[end] != u'\'') ++end;
        }
        uris.push_back({m.capturedStart(), end});
        for (const PasswordAt& at : uriPasswords(text, m.capturedEnd(), end)) found.push_back(at);
    }
    auto words = passwordWord().globalMatch(text);
    while (words.hasNext()) {
        const QRegularExpressionMatch m = words.next();
        const bool insideUri = std::any_of(uris.begin(), uris.end(), [&](const Span& u) {
            return m.capturedStart() >= u.begin && m.capturedStart() < u.end;
        });
        if (!insideUri) found.push_back({m.capturedStart(2), m.capturedEnd(2), false});
    }
    std::sort(found.begin(), found.end(), [](const PasswordAt& a, const PasswordAt& b) { return a.begin < b.begin; });
    return found;
}

} // namespace

bool hasServerUriScheme(const QString& text) {
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString withLowerCaseScheme(const QString& text) {
    if (!hasServerUriScheme(text)) return text;
    const qsizetype colon = text.indexOf(u':');
    return text.left(colon).toLower() + text.mid(colon);
}

QString hidePasswords(const QString& text) {
    QString shown;
    qsizetype from = 0;
    for (const PasswordAt& at : passwordsAt(text)) {
        if (at.begin < from) continue; // inside one already hidden
        shown += QStringView(text).mid(from, at.begin - from);
        shown += kHidden;
        from = at.end;
    }
    shown += QStringView(text).mid(from);
    return shown;
}

QStringList passwordsIn(const QString& connectionString) {
    QStringList passwords;
    for (const PasswordAt& at : passwordsAt(connectionString)) {
        const QString written = connectionString.mid(at.begin, at.end - at.begin);
        for (const QString& form : {written, at.inUri ? percentDecoded(written) : unescapedValue(written)})
            if (!form.isEmpty() && !passwords.contains(form)) passwords << form;
    }
    return passwords;
}

QString withoutPasswords(const QString& message, const QStringList& passwords) {
    QString shown = hidePasswords(message);
    QStringList longestFirst = passwords;
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& password : longestFirst) {
        if (password.isEmpty()) continue;
        if (password.size() >= 4) {
            shown.replace(password, kHidden);
            continue;
        }
        for (const QChar quote : {u'"', u'\''}) shown.replace(quote + password + quote, quote + kHidden + quote);
    }
    return shown;
}

} // namespace korva::db
