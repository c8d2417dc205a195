#pragma once

#include <QString>
#include <QStringList>

// Server connection strings as libpq reads them (a URI, or key=value words),
// and the passwords in them kept out of every text a person or a log sees.
namespace korva::db {

// Whether `text` starts with the scheme of a server URI, postgresql:// or
// postgres://, in any case: a URI's scheme is case-insensitive.
bool hasServerUriScheme(const QString& text);

// `text` with a server URI's scheme in lower case, the only case libpq takes
// for a URI (it would take "Postgresql://..." for a database name); any other
// text as it is.
QString withLowerCaseScheme(const QString& text);

// `text` with every password in it replaced by "***": the value of password=
// and sslpassword= words (quoted or not, in any case), the password of
// user:password@ after any URI scheme, and password parameters of a URI query
// (their names percent-decoded, as libpq decodes them). A URI that starts the
// text is read to its end, as libpq reads it; one inside a message ends at a
// space or a quote.
QString hidePasswords(const QString& text);

// The passwords libpq would take from `connectionString`, each as written and
// as decoded (a URI's percent-encoding, the backslashes of key=value words).
QStringList passwordsIn(const QString& connectionString);

// `message` through hidePasswords, with each of `passwords` replaced wherever
// it stands, since libpq echoes a bad value without its name ("invalid
// percent-encoded token: ..."). A password shorter than four characters is
// replaced only where it stands quoted, so that it does not blank out parts
// of ordinary words.
QString withoutPasswords(const QString& message, const QStringList& passwords);

} // namespace korva::db
