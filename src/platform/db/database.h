#pragma once

#include "engine.h"
#include "platform/string_list.h"

#include <functional>
#include <memory>
#include <vector>

namespace korva::db {

class Query;

// A database component: an alias that queries name, a driver, a parameter
// list, and a connection that is either its own or adopted from a handle of
// its session. An own connection is opened on first use and runs the
// after-connect event; adopting never does.
class Database {
public:
    enum class State { NotConnected, OwnConnection, Adopted };

    explicit Database(QString databaseName = QStringLiteral("Data_Base"),
                      Session& session = Engine::instance().defaultSession());
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return databaseName_; }
    Session& session() const { return *session_; }

    const QString& driverName() const { return driverName_; }
    void setDriverName(const QString& name);
    const StringList& params() const { return params_; }
    // Refused while connected: "Cannot perform this operation on an open database".
    void setParams(const StringList& params);

    State state() const { return state_; }
    bool connected() const { return state_ != State::NotConnected; }

    // Opens an own connection when not connected (then the after-connect event runs).
    void open();
    // Closes the datasets, then releases an adopted handle or closes an own connection.
    void close();

    // Adopts a handle of this session, which must not be connected; 0 releases
    // an adopted handle without closing the connection.
    void setHandle(HandleId id);
    HandleId handle() const { return handle_; }

    void closeDataSets();

    // Runs after an own connection has been opened; an exception from it
    // reaches whoever caused the connect, the connection stays open.
    std::function<void(Database&)> onAfterConnect;

    // The live connection, connecting by itself when needed.
    std::shared_ptr<Connection> connection();

private:
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);
    [[noreturn]] void refuseWhileOpen() const;

    QString databaseName_;
    Session* session_;
    QString driverName_ = QStringLiteral("ORACLE");
    StringList params_;
    State state_ = State::NotConnected;
    HandleId handle_ = 0;
    std::vector<Query*> dataSets_;
};

} // namespace korva::db
