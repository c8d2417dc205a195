/*
 * Gives each test its own database on the test server: the constructor creates it under a name
 * unique to the process and the object, builds the schema in it, and drops it again if that fails,
 * while the destructor drops it with any session still attached. Every other call opens a fresh
 * administrator connection, so an object holds only the name.
 */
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

ServerDatabase::ServerDatabase() {
    static QAtomicInt counter;
    // The process id keeps parallel test processes apart and the atomic counter keeps objects in
    // one process apart, so the third database of process 4711 is korva_t_4711_2; the name goes
    // into SQL unquoted.
    name_ = QStringLiteral("korva_t_%1_%2").arg(getpid()).arg(counter.fetchAndAddRelaxed(1));
    if (testServer().isEmpty()) throw korva::Exception(QString::fromLatin1(kNoServer));
    ConnectionPtr admin = connectServer(testServer());
    schema::postgres::exec(admin.get(), QStringLiteral("CREATE DATABASE %1").arg(name_));
    try {
        createServerDatabase(connectionString());
    } catch (...) {
        // The half-built database is dropped here because a constructor that throws never reaches
        // the destructor.
        execBestEffort(admin.get(),
                       QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData());
        throw;
    }
}

ServerDatabase::~ServerDatabase() {
    try {
        ConnectionPtr admin = connectServer(testServer());
        execBestEffort(admin.get(),
                       QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_).toUtf8().constData());
    } catch (const korva::Exception&) {
        // The cluster is thrown away after the run; nothing else to do.
    }
}

QString ServerDatabase::connectionString() const { return testServer() + QStringLiteral(" dbname=") + name_; }

QString ServerDatabase::connectionString(const QString& user, DatabaseEngine through) const {
    const QString server = testServerThrough(through);
    if (server.isEmpty()) throw korva::Exception(QString::fromStdString(notConfigured(through)));
    ConnectionPtr admin = connectServer(connectionString());
    const QString role = quoteIdentifier(admin.get(), user.toUtf8());
    // Logins are server-wide: another test process may be creating the same one.
    execBestEffort(admin.get(), QStringLiteral("CREATE ROLE %1 LOGIN").arg(role).toUtf8().constData());
    // Roles are quoted for this statement, but the connection string below carries the raw user
    // name.
    schema::postgres::exec(admin.get(), QStringLiteral("GRANT korva_user TO %1").arg(role));
    QString escaped = user;
    // Backslashes are escaped before single quotes, so the backslashes added for quotes are not
    // doubled again.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    // The words after the configured string win over its own.
    return server + QStringLiteral(" dbname=") + name_ + QStringLiteral(" user='%1'").arg(escaped);
}

StringList ServerDatabase::params(const QString& user, DatabaseEngine through) const {
    StringList list;
    list.append(QStringLiteral("SERVER NAME=") + connectionString(user, through));
    return list;
}

void ServerDatabase::exec(const QString& sql) const {
    ConnectionPtr admin = connectServer(connectionString());
    schema::postgres::exec(admin.get(), sql);
}

} // namespace korva::test
