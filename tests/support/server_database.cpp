#include "server_database.h"

#include "database_engines.h"

#include "schema/postgres/server_connection.h"
#include "schema/postgres/server_database.h"

#include "platform/exception.h"

#include <QAtomicInt>
#include <QCoreApplication>

#include <unistd.h>

namespace korva::test {

using namespace korva::schema::postgres;

namespace {

QString quotedName(PGconn* conn, const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(conn, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!quoted) throw korva::Exception(QString::fromUtf8(PQerrorMessage(conn)));
    const QString result = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return result;
}

} // namespace

ServerDatabase::ServerDatabase() {
    static QAtomicInt counter;
    name_ = QStringLiteral("korva_t_%1_%2").arg(getpid()).arg(counter.fetchAndAddRelaxed(1));
    if (testServer().isEmpty()) throw korva::Exception(QString::fromLatin1(kNoServer));
    ServerConnection admin = connectServer(testServer());
    execServer(admin.get(), QStringLiteral("CREATE DATABASE %1").arg(name_));
    try {
        createServerDatabase(connectionString());
    } catch (...) {
        PQclear(PQexec(admin.get(),
                       QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData()));
        throw;
    }
}

ServerDatabase::~ServerDatabase() {
    try {
        ServerConnection admin = connectServer(testServer());
        PQclear(PQexec(admin.get(),
                       QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData()));
    } catch (const korva::Exception&) {
        // The cluster is thrown away after the run; nothing else to do.
    }
}

QString ServerDatabase::connectionString() const { return testServer() + QStringLiteral(" dbname=") + name_; }

QString ServerDatabase::connectionString(const QString& user) const {
    ServerConnection admin = connectServer(connectionString());
    const QString role = quotedName(admin.get(), user);
    // Logins are server-wide: another test process may be creating the same one.
    PQclear(PQexec(admin.get(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(role).toUtf8().constData()));
    execServer(admin.get(), QStringLiteral("GRANT korva_user TO %1").arg(role));
    QString escaped = user;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return connectionString() + QStringLiteral(" user='%1'").arg(escaped);
}

StringList ServerDatabase::params(const QString& user) const {
    StringList list;
    list.append(QStringLiteral("SERVER NAME=") + connectionString(user));
    return list;
}

void ServerDatabase::exec(const QString& sql) const {
    ServerConnection admin = connectServer(connectionString());
    execServer(admin.get(), sql);
}

} // namespace korva::test
