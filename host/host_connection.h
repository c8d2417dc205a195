#pragma once

#include "platform/db/engine.h"
#include "platform/string_list.h"

namespace korva::host {

// The host's own database connection, opened in an engine session; its
// handle id is what the host passes to DBSync.
class HostConnection {
public:
    // Throws what the engine raises when the connection cannot be opened.
    HostConnection(db::Session& session, const QString& driverName, const StringList& params);
    // Closes the connection unless it is already closed.
    ~HostConnection();
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

    db::Session& session() const { return *session_; }
    db::HandleId handle() const { return handle_; }
    const StringList& params() const { return params_; }
    // The database user the connection works as: on a server the login it
    // connected with, whatever the operating-system login is.
    QString userName() const;
    // Closes now; later calls and the destructor do nothing.
    void close();

private:
    db::Session* session_;
    StringList params_;
    // Owned: closed exactly once, by close() or the destructor.
    db::HandleId handle_;
};

} // namespace korva::host
