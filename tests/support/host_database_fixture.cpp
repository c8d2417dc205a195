#include "host_database_fixture.h"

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
    : engine_(engine) {
    if (engine == DatabaseEngine::Server) {
        if (testServer().isEmpty()) return;
        server_.emplace();
    } else {
        dir_.emplace();
    }
    database_ = std::make_unique<db::Database>(alias);
    // The host's server name: the engine picks the driver from the parameters.
    database_->setDriverName(QStringLiteral("ORACLE"));
    database_->setParams(params(user));
    database_->open();
}

StringList ConnectedDatabase::params(const QString& user) const {
    return server_ ? server_->params(user) : dir_->params(user);
}

void ConnectedDatabase::exec(const QString& sql) {
    db::Query q(database_->databaseName());
    q.setText(sql);
    q.execSQL();
}

QString ConnectedDatabase::scalar(const QString& sql) {
    db::Query q(database_->databaseName());
    q.setText(sql);
    q.open();
    return q.field(0).asString();
}

} // namespace korva::test
