#include "postgres_driver.h"

#include "connection_string.h"
#include "postgres_connection.h"

#include "platform/db/database_error.h"

#include <QRegularExpression>

namespace korva::db {

namespace {

[[noreturn]] void refuse(const QString& message) { throw DatabaseError(message, {{}, {}, {}, 0, false}); }

int milliseconds(const StringList& params, const QString& name, int fallback) {
    bool ok = false;
    const int value = params.value(name).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

// The server options the caller asked for: the "options" word of the
// connection string, else PGOPTIONS, as libpq itself would take them. A
// string libpq cannot parse gives none here; connecting reports it.
QString callerOptions(const QString& connectionString) {
    char* error = nullptr;
    const korva::postgres::ConninfoPtr parsed(PQconninfoParse(connectionString.toUtf8().constData(), &error));
    const korva::postgres::MemoryPtr<char> unused(error); // why it could not parse: connecting reports that
    for (const PQconninfoOption* o = parsed.get(); o != nullptr && o->keyword != nullptr; ++o)
        if (qstrcmp(o->keyword, "options") == 0 && o->val != nullptr && *o->val != '\0')
            return QString::fromUtf8(o->val);
    return qEnvironmentVariable("PGOPTIONS");
}

} // namespace

bool isServerConnectionString(const QString& name) {
    static const QRegularExpression keyValue(QStringLiteral(R"(^\s*[A-Za-z_]+\s*=)"));
    return hasServerUriScheme(name) || keyValue.match(name).hasMatch();
}

QString withoutPassword(const QString& connectionString) { return hidePasswords(connectionString); }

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
    add("dbname", target);
    const QString user = params.value(QStringLiteral("USER NAME"));
    if (!user.isEmpty()) add("user", user);
    const QString password = params.value(QStringLiteral("PASSWORD"));
    if (!password.isEmpty()) add("password", password);
    add("application_name", QStringLiteral("korva"));
    // The caller's server options stay; the lock and statement timeouts the
    // program was given come after them, so those two win.
    QString options = callerOptions(target).trimmed();
    if (!options.isEmpty()) options += u' ';
    options += QStringLiteral("-c lock_timeout=%1").arg(milliseconds(params, QStringLiteral("BUSY TIMEOUT"), 5000));
    if (const int statementTimeout = milliseconds(params, QStringLiteral("STATEMENT TIMEOUT"), 0); statementTimeout > 0)
        options += QStringLiteral(" -c statement_timeout=%1").arg(statementTimeout);
    add("options", options);

    auto connection = std::make_shared<postgres::PostgresConnection>(std::move(login), user, profile_, translations_);
    connection->open();
    return connection;
}

} // namespace korva::db
