/*
 * A Database registers with its session on construction and unregisters on destruction. Its
 * connection is either one it opened through the session, which close releases there, or an
 * adopted handle, which close only forgets. Queries attach to it so that close closes them first.
 */
#include "database.h"

#include "database_error.h"
#include "query.h"

#include <algorithm>

namespace korva::db {

Database::Database(QString databaseName, Session& session)
    : databaseName_(std::move(databaseName)), session_(&session) {
    session_->addDatabase(this);
}

Database::~Database() {
    // Close errors are swallowed so that unregistering from the session still happens.
    try {
        close();
    } catch (...) {
        // Closing an own connection cannot report to anybody from a destructor.
    }
    session_->removeDatabase(this);
}

void Database::refuseWhileOpen() const {
    throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
}

void Database::setDriverName(const QString& name) {
    // This is refused for an adopted handle as well as for an own connection.
    if (connected()) refuseWhileOpen();
    driverName_ = name;
}

void Database::setParams(const StringList& params) {
    if (connected()) refuseWhileOpen();
    params_ = params;
}

void Database::open() {
    if (connected()) return;
    handle_ = session_->openConnection(driverName_, params_);
    state_ = State::OwnConnection;
    if (onAfterConnect) onAfterConnect(*this);
}

void Database::close() {
    closeDataSets();
    if (state_ == State::OwnConnection) session_->closeConnection(handle_);
    state_ = State::NotConnected;
    handle_ = 0;
}

void Database::setHandle(HandleId id) {
    if (id == 0) {
        // Id 0 releases only an adopted handle; an own connection stays open.
        if (state_ == State::Adopted) close();
        return;
    }
    if (connected()) refuseWhileOpen();
    // The id is validated before any state changes, so a bad id leaves the component unconnected.
    session_->connection(id); // throws for a foreign, unknown or closed id
    handle_ = id;
    state_ = State::Adopted;
}

void Database::closeDataSets() {
    // Closing detaches, so work on a copy.
    const std::vector<Query*> open = dataSets_;
    for (Query* q : open) q->close();
}

std::shared_ptr<Connection> Database::connection() {
    if (!connected()) open();
    return session_->connection(handle_);
}

void Database::attach(Query* query) {
    // Attaching an already attached query does nothing, so each query appears once.
    if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end()) dataSets_.push_back(query);
}

void Database::detach(Query* query) { std::erase(dataSets_, query); }

} // namespace korva::db
