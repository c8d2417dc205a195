#include "host_database_fixture.h"

#include "standby_replay.h"

#include "schema/host_profile.h"
#include "schema/sqlite/host_database.h"

#include <stdexcept>

namespace korva::test {

namespace {
// Every suite that builds a host database opens it through the host's profiles.
const bool hostProfilesInUse = (schema::useHostProfiles(), true);
} // namespace

HostDatabaseDir::HostDatabaseDir(const QString& rolePassword) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary directory");
    path_ = dir_.path() + QStringLiteral("/host");
    schema::InitOptions options;
    options.rolePassword = rolePassword;
    schema::createEmptyDatabase(path_, options);
}

StringList HostDatabaseDir::params(const QString& user) const {
    StringList list;
    list.append(QStringLiteral("PATH=") + path_);
    list.append(QStringLiteral("USER NAME=") + user);
    return list;
}

ConnectedDatabase::ConnectedDatabase(const QString& alias, const QString& user, DatabaseEngine engine)
    : engine_(engine), user_(user) {
    if (!configured(engine)) return;
    if (onServerEngine(engine))
        server_.emplace();
    else
        dir_.emplace();
    database_ = std::make_unique<db::Database>(alias);
    // The host's server name: the engine picks the driver from the parameters.
    database_->setDriverName(QStringLiteral("ORACLE"));
    database_->setParams(params(user));
    // The standby has the database and the login once it has replayed them.
    awaitReplay();
    database_->open();
}

StringList ConnectedDatabase::params(const QString& user) const {
    return server_ ? server_->params(user, engine_) : dir_->params(user);
}

void ConnectedDatabase::exec(const QString& sql) {
    db::Query q(writingAlias());
    q.setText(sql);
    q.execSQL();
    awaitReplay();
}

QString ConnectedDatabase::writingAlias() {
    if (engine_ != DatabaseEngine::Standby) return database_->databaseName();
    // The standby refuses writes: a second connection of the same login to
    // the server itself takes them.
    if (!writer_) {
        writer_ = std::make_unique<db::Database>(database_->databaseName() + QStringLiteral("_Servidor"));
        writer_->setDriverName(QStringLiteral("ORACLE"));
        writer_->setParams(server_->params(user_));
        writer_->open();
    }
    return writer_->databaseName();
}

void ConnectedDatabase::awaitReplay() const {
    if (engine_ == DatabaseEngine::Standby) awaitStandbyReplay();
}

QString ConnectedDatabase::scalar(const QString& sql) {
    awaitReplay();
    db::Query q(database_->databaseName());
    q.setText(sql);
    q.open();
    return q.field(0).asString();
}

} // namespace korva::test
