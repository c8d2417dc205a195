/*
 * Ties one engine connection handle to the object's lifetime: the constructor opens it through the
 * session, and close() releases it.
 */
#include "host_connection.h"

namespace korva::host {

HostConnection::HostConnection(db::Session& session, const QString& driverName, const StringList& params)
    : session_(&session), params_(params), handle_(session.openConnection(driverName, params)) {}

HostConnection::~HostConnection() { close(); }

QString HostConnection::userName() const { return session_->connection(handle_)->userName(); }

void HostConnection::close() {
    // Only a nonzero handle that the session still owns is closed; handle_ becomes 0 in every
    // case.
    if (handle_ != 0 && session_->owns(handle_)) session_->closeConnection(handle_);
    handle_ = 0;
}

} // namespace korva::host
