#pragma once

#include "driver.h"
#include "platform/date_time.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace korva::db {

// Connections are named by 32-bit handle ids so that a host can pass one
// through a 32-bit argument and a stale or foreign id is detected instead of
// followed. Id 0 means "no handle".
using HandleId = std::uint32_t;

class Database;
class Session;

// The process-wide database engine: drivers, named sessions and the table of
// open connections by handle id. Everything runs on one thread (the UI thread).
// It lives until the process ends (never destroyed), so nothing torn down at
// exit can outlive it.
class Engine {
public:
    static Engine& instance();
    ~Engine();

    Session& defaultSession(); // "Default", always there
    Session& createSession(const QString& name);
    Session* findSession(const QString& name) const;

    void registerDriver(std::unique_ptr<Driver> driver);
    // The driver for a database: by name, without case; "ORACLE" names the
    // host's server and means the embedded driver here.
    Driver& driver(const QString& name) const;
    // The driver for a connection: as driver(name), except that the host's
    // server ("ORACLE") given a server connection string in SERVER NAME (or
    // PATH) means the PostgreSQL driver.
    Driver& driver(const QString& name, const StringList& params) const;

    // The session a handle id belongs to, or nullptr when the id was never
    // issued or is closed.
    Session* sessionOfHandle(HandleId id) const;

    // The server's clock (what SYSDATE answers); the system clock unless a test sets one.
    void setServerClock(std::function<DateTime()> clock) { serverClock_ = std::move(clock); }
    DateTime serverNow() const;

private:
    friend class Session;
    Engine();
    HandleId add(Session* owner, std::shared_ptr<Connection> connection);
    void remove(HandleId id);
    std::shared_ptr<Connection> connectionOf(HandleId id) const;

    struct Entry {
        Session* session;
        std::shared_ptr<Connection> connection;
    };
    std::vector<std::unique_ptr<Session>> sessions_;
    std::vector<std::unique_ptr<Driver>> drivers_;
    std::map<HandleId, Entry> handles_;
    HandleId nextHandle_ = 1;
    std::function<DateTime()> serverClock_;
};

// A named engine session: the connections opened in it and the databases
// (by alias, compared without case) that work in it.
class Session {
public:
    explicit Session(QString name) : name_(std::move(name)) {}
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const QString& name() const { return name_; }

    // Opens a connection with the given driver and parameters; the id is this session's.
    HandleId openConnection(const QString& driverName, const StringList& params);
    void closeConnection(HandleId id);
    bool owns(HandleId id) const;
    // The connection behind an id of this session; throws for foreign, unknown or closed ids.
    std::shared_ptr<Connection> connection(HandleId id) const;

    Database* findDatabase(const QString& alias) const;

private:
    friend class Database;
    void addDatabase(Database* database);
    void removeDatabase(Database* database);

    QString name_;
    std::vector<HandleId> handles_;
    std::vector<Database*> databases_;
};

} // namespace korva::db
