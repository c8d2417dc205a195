#include "host_database_fixture.h"

#include "schema/sqlite/host_database.h"

#include <stdexcept>

namespace korva::test {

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

ConnectedDatabase::ConnectedDatabase(const QString& alias, const QString& user)
    : database_(std::make_unique<db::Database>(alias)) {
    database_->setDriverName(QStringLiteral("SQLITE"));
    database_->setParams(dir_.params(user));
    database_->open();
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
