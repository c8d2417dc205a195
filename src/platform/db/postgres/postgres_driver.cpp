#include "postgres_driver.h"

#include "connection_string.h"
#include "postgres_connection.h"

#include "platform/db/database_error.h"

#include <QRegularExpression>
#include <QSet>

namespace korva::db {

namespace {

[[noreturn]] void refuse(const QString& message) { throw DatabaseError::connectionFailed(message); }

int milliseconds(const StringList& params, const QString& name, int fallback) {
    bool ok = false;
    const int value = params.value(name).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

// What a connection uses where neither the connection string nor libpq's
// environment gives it: a server that does not take the connection within 10
// seconds is given up, and an idle or waiting TCP connection whose server
// vanished (a host gone, a cable pulled) is found dead within about a minute
// instead of the system's two hours. Words of the string win over these.
struct ConnectDefault {
    const char* word;
    const char* environment; // libpq's variable for it, or null
    const char* value;
};
constexpr ConnectDefault kConnectDefaults[] = {
    {"connect_timeout", "PGCONNECT_TIMEOUT", "10"},
    {"keepalives", nullptr, "1"},
    {"keepalives_idle", nullptr, "30"},
    {"keepalives_interval", nullptr, "10"},
    {"keepalives_count", nullptr, "3"},
    {"tcp_user_timeout", nullptr, "60000"},
};

// The words `connectionString` sets, as libpq parses it. A string libpq
// cannot parse sets none here; connecting reports it.
QSet<QByteArray> wordsGiven(const QString& connectionString) {
    QSet<QByteArray> given;
    char* error = nullptr;
    const korva::postgres::ConninfoPtr parsed(PQconninfoParse(connectionString.toUtf8().constData(), &error));
    const korva::postgres::MemoryPtr<char> unused(error); // why it could not parse: connecting reports that
    for (const PQconninfoOption* o = parsed.get(); o != nullptr && o->keyword != nullptr; ++o)
        if (o->val != nullptr && *o->val != '\0') given.insert(o->keyword);
    return given;
}

} // namespace

bool isServerConnectionString(const QString& name) {
    static const QRegularExpression keyValue(QStringLiteral(R"(^\s*[A-Za-z_]+\s*=)"));
    return hasServerUriScheme(name) || keyValue.match(name).hasMatch();
}

QString withoutPassword(const QString& connectionString) { return hidePasswords(connectionString); }

QString storableConnectionString(const QString& connectionString) {
    const QString text = withLowerCaseScheme(connectionString);
    char* error = nullptr;
    const korva::postgres::ConninfoPtr parsed(PQconninfoParse(text.toUtf8().constData(), &error));
    const korva::postgres::MemoryPtr<char> reason(error);
    if (!parsed)
        throw Exception(QStringLiteral("'%1' is not a connection string libpq can read: %2")
                            .arg(withoutPassword(connectionString),
                                 withoutPasswords(QString::fromUtf8(error ? error : "out of memory").trimmed(),
                                                  passwordsIn(connectionString))));
    static const QRegularExpression bare(QStringLiteral(R"(^[^\s'\\]+$)"));
    QStringList words;
    for (const PQconninfoOption* o = parsed.get(); o->keyword != nullptr; ++o) {
        const QByteArray keyword(o->keyword);
        if (o->val == nullptr || keyword == "password" || keyword == "sslpassword") continue;
        QString value = QString::fromUtf8(o->val);
        if (!bare.match(value).hasMatch()) {
            value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
            value = u'\'' + value + u'\'';
        }
        words << QString::fromLatin1(keyword) + u'=' + value;
    }
    return words.join(u' ');
}

PostgresDriver::PostgresDriver(std::shared_ptr<const PostgresProfile> profile)
    : profile_(std::move(profile)), translations_(std::make_shared<dialect::TranslationCache>(profile_->catalog)) {}

PostgresDriver::~PostgresDriver() = default;

std::shared_ptr<Connection> PostgresDriver::connect(const StringList& params) {
    QString target = params.value(QStringLiteral("SERVER NAME"));
    if (target.isEmpty()) target = params.value(QStringLiteral("PATH"));
    target = withLowerCaseScheme(target); // libpq takes a URI's scheme in lower case only
    if (target.isEmpty()) refuse(QStringLiteral("No server connection string given (parameter SERVER NAME)"));
    if (!isServerConnectionString(target))
        refuse(QStringLiteral("'%1' is not a server connection string (postgresql://host:port/database or "
                              "host=... dbname=...)")
                   .arg(target));

    korva::postgres::ConnectWords login;
    auto add = [&](const char* key, const QString& value) { login.emplace_back(key, value.toUtf8()); };
    // Before the string, so that its own words win.
    const QSet<QByteArray> given = wordsGiven(target);
    for (const ConnectDefault& d : kConnectDefaults)
        if (!given.contains(d.word) && (d.environment == nullptr || qEnvironmentVariableIsEmpty(d.environment)))
            add(d.word, QString::fromLatin1(d.value));
    add("dbname", target);
    const QString user = params.value(QStringLiteral("USER NAME"));
    if (!user.isEmpty()) add("user", user);
    const QString password = params.value(QStringLiteral("PASSWORD"));
    if (!password.isEmpty()) add("password", password);
    // The caller's application_name (string or PGAPPNAME) stays, so a DBA can
    // tell runs apart.
    add("fallback_application_name", QStringLiteral("korva"));
    // The timeouts travel inside each transaction, never as the "options"
    // startup parameter, which a pooler refuses or drops.
    postgres::TransactionSettings settings;
    settings.lockTimeoutMs = milliseconds(params, QStringLiteral("BUSY TIMEOUT"), 5000);
    settings.statementTimeoutMs = milliseconds(params, QStringLiteral("STATEMENT TIMEOUT"), 0);

    auto connection =
        std::make_shared<postgres::PostgresConnection>(std::move(login), user, settings, profile_, translations_);
    connection->open();
    return connection;
}

} // namespace korva::db
