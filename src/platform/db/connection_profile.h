#pragma once

#include "dialect/catalog.h"
#include "platform/date_time.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korva::db {

// What a profile keeps for one connection (package variables, the current
// company...). The driver holds it exactly as long as the connection and never
// looks inside.
class ConnectionState {
public:
    virtual ~ConnectionState() = default;
};

// What the driver knows of a new connection that a profile may need.
struct ConnectionContext {
    QString userName; // USER NAME, or the login name when absent
    std::function<DateTime()> serverClock;
    // On a reconnection after the server dropped the session: the state the
    // lost session had, for prepare to set again; null on a first connect.
    const ConnectionState* previous = nullptr;
};

// How one kind of database is seen through the engine, handed to a driver by
// the program that composes the application. An empty profile opens a plain
// database: no schemas, no routines, an empty catalog.
//  - schemas: the schemas every connection sees (embedded: one file each,
//    attached under its name; server: schemas that must exist);
//  - catalog: what the translator treats as routines, packages and
//    session-private tables, the routine SET ROLE calls on the embedded
//    engine and the server's conversions of inserted values (USER and
//    SYSDATE are the engine's own);
//  - prepare: runs once on each new connection after its schemas are
//    reachable (routines, session state); what it returns lives as long as
//    the connection. `Native` is the client library's connection type.
template <typename Native> struct ConnectionProfile {
    QStringList schemas;
    dialect::Catalog catalog;
    std::function<std::unique_ptr<ConnectionState>(Native* connection, const ConnectionContext& context)> prepare;
};

} // namespace korva::db
