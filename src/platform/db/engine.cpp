/*
 * Holds the process-wide engine and its sessions. The engine owns the drivers, the sessions and a
 * map from handle id to owning session and connection, while each session keeps the ids it opened
 * so it can check ownership. Session::openConnection picks a driver, connects and registers the
 * connection with the engine under a fresh id; closing removes the id from both.
 * Session::connection checks an id against the engine's map before handing out the connection, and
 * databases add and remove themselves with their session by alias.
 */
#include "engine.h"

#include "database.h"
#include "database_error.h"
#include "postgres/connection_string.h"
#include "postgres/postgres_driver.h"
#include "sqlite/sqlite_driver.h"

#include <QDateTime>

#include <algorithm>

namespace korva::db {

// Made on first use and never destroyed: at exit() the destructors of
// statics run before those of a module that was not unloaded, and a module's
// windows and queries must still find the engine then. Connections left open
// at exit are closed by the system.
Engine& Engine::instance() {
    static Engine* const engine = new Engine();
    return *engine;
}

Engine::Engine() {
    // The default session is made first, so defaultSession() can take sessions_.front();
    // createSession only appends after it.
    sessions_.push_back(std::make_unique<Session>(QStringLiteral("Default")));
    drivers_.push_back(std::make_unique<SqliteDriver>());
    drivers_.push_back(std::make_unique<PostgresDriver>());
}

Session& Engine::defaultSession() { return *sessions_.front(); }

Session& Engine::createSession(const QString& name) {
    // Names are compared without case, so "Reports" and "REPORTS" clash.
    if (findSession(name)) throw DatabaseError(QStringLiteral("Duplicate session name '%1'").arg(name));
    sessions_.push_back(std::make_unique<Session>(name));
    return *sessions_.back();
}

Session* Engine::findSession(const QString& name) const {
    for (const auto& s : sessions_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

void Engine::registerDriver(std::unique_ptr<Driver> driver) {
    // A driver of the same name, compared without case, is dropped and destroyed first, so
    // registering replaces rather than adds.
    std::erase_if(drivers_, [&](const auto& d) { return d->name().compare(driver->name(), Qt::CaseInsensitive) == 0; });
    drivers_.push_back(std::move(driver));
}

Driver& Engine::driver(const QString& name) const {
    // An empty name and ORACLE both resolve to the embedded SQLite driver; the error still quotes
    // the name as it was given.
    const QString wanted = name.compare(QStringLiteral("ORACLE"), Qt::CaseInsensitive) == 0 || name.isEmpty()
                               ? QStringLiteral("SQLITE")
                               : name;
    for (const auto& d : drivers_)
        if (d->name().compare(wanted, Qt::CaseInsensitive) == 0) return *d;
    throw DatabaseError(QStringLiteral("Driver not found: %1").arg(name));
}

Driver& Engine::driver(const QString& name, const StringList& params) const {
    const bool host = name.isEmpty() || name.compare(QStringLiteral("ORACLE"), Qt::CaseInsensitive) == 0;
    if (host) {
        // SERVER NAME wins over PATH. Only the host's name is redirected to PostgreSQL; an
        // explicit driver name is never overridden.
        QString target = params.value(QStringLiteral("SERVER NAME"));
        if (target.isEmpty()) target = params.value(QStringLiteral("PATH"));
        if (isServerConnectionString(target)) return driver(QStringLiteral("POSTGRES"));
    }
    return driver(name);
}

Session* Engine::sessionOfHandle(HandleId id) const {
    const auto it = handles_.find(id);
    return it == handles_.end() ? nullptr : it->second.session;
}

DateTime Engine::serverNow() const {
    // A clock set with setServerClock takes over; otherwise the local system time.
    return serverClock_ ? serverClock_() : DateTime::fromQDateTime(QDateTime::currentDateTime());
}

HandleId Engine::add(Session* owner, std::shared_ptr<Connection> connection) {
    // The counter wraps after 4294967295 and skips 0, so 0 keeps meaning no handle.
    HandleId id = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1; // 0 never names a connection
    handles_[id] = Entry{owner, std::move(connection)};
    return id;
}

void Engine::remove(HandleId id) { handles_.erase(id); }

std::shared_ptr<Connection> Engine::connectionOf(HandleId id) const {
    const auto it = handles_.find(id);
    return it == handles_.end() ? nullptr : it->second.connection;
}

// Connections go first, while their sessions still exist.
Engine::~Engine() {
    // The engine's references to connections go before the sessions whose ids name them; a
    // connection still held elsewhere by shared_ptr lives on.
    handles_.clear();
    sessions_.clear();
}

Session::~Session() = default;

namespace {

const QString kTargetNames[] = {QStringLiteral("SERVER NAME"), QStringLiteral("PATH")};

// Every password the parameters carry: the login's and those inside a
// connection string (or a mistyped one taken for a path).
QStringList passwordsOf(const StringList& params) {
    QStringList passwords;
    if (const QString login = params.value(QStringLiteral("PASSWORD")); !login.isEmpty()) passwords << login;
    for (const QString& name : kTargetNames) passwords << passwordsIn(params.value(name));
    return passwords;
}

} // namespace

HandleId Session::openConnection(const QString& driverName, const StringList& params) {
    std::shared_ptr<Connection> connection;
    try {
        // The two-argument driver() may route the host's ORACLE to PostgreSQL before connect runs.
        connection = Engine::instance().driver(driverName, params).connect(params);
    } catch (const DatabaseError& e) {
        // A driver's message echoes the database named, and libpq's may echo a
        // bad value of the connection string: no password is shown either way.
        const QStringList passwords = passwordsOf(params);
        // Only a DatabaseError is rewritten: every collected password is stripped from each of its
        // texts before it is thrown again.
        throw e.withTexts([&](const QString& text) { return withoutPasswords(text, passwords); });
    }
    // The id is registered only after connect succeeds, so a failed open leaves no entry in either
    // table.
    const HandleId id = Engine::instance().add(this, std::move(connection));
    handles_.push_back(id);
    return id;
}

void Session::closeConnection(HandleId id) {
    // An unknown id or one of another session throws, so a session cannot close another session's
    // connection.
    if (!owns(id)) throw DatabaseError(QStringLiteral("Invalid database handle %1").arg(id));
    std::erase(handles_, id);
    Engine::instance().remove(id);
}

bool Session::owns(HandleId id) const { return std::find(handles_.begin(), handles_.end(), id) != handles_.end(); }

std::shared_ptr<Connection> Session::connection(HandleId id) const {
    // The engine's map tells an unknown or closed id apart from a foreign one, so each gets its
    // own message.
    Session* owner = Engine::instance().sessionOfHandle(id);
    if (owner == nullptr)
        throw DatabaseError(
            QStringLiteral("Invalid database handle %1: it was never opened or is already closed").arg(id));
    if (owner != this) throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
    return Engine::instance().connectionOf(id);
}

Database* Session::findDatabase(const QString& alias) const {
    for (Database* d : databases_)
        if (d->databaseName().compare(alias, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

// Aliases are unique per session without case; the session keeps raw pointers and does not own the
// databases.
void Session::addDatabase(Database* database) {
    if (findDatabase(database->databaseName()))
        throw DatabaseError(QStringLiteral("Duplicate database name '%1'").arg(database->databaseName()));
    databases_.push_back(database);
}

void Session::removeDatabase(Database* database) { std::erase(databases_, database); }

} // namespace korva::db
