#pragma once

#include "platform/exception.h"

#include <functional>

namespace korva::db {

// The statement an error concerns: the module's text, and the text sent
// after translation when it was sent.
struct StatementTexts {
    QString text = {};
    QString sent = {};
};

// What the database itself said about a failure: its message, its own code
// (0 when none) and the server's five-character SQLSTATE (empty on the
// embedded engine).
struct EngineReport {
    QString message = {};
    int code = 0;
    QString sqlState = {};
};

// A failure reported by the engine or a driver. Besides the message a person
// reads, it answers the questions of whoever investigates: what kind of
// failure it is, which statement (as the module wrote it and as it was sent
// after translation), what the database said and its code, and whether the
// connection can still be used. Callers act on the kind, never on the
// message's words, which are for people.
class DatabaseError : public Exception {
public:
    // What went wrong, as far as a caller may act on it.
    enum class Kind {
        Other,            // none of the others: a statement's own fault, a misuse of the engine
        CannotConnect,    // a connection could not be opened or made ready (the connection is not usable)
        PasswordNeeded,   // the server asked for a password and none was given: a program may ask and try again
        ConnectionLost,   // the server session was lost (ended, gone, unanswered); the connection is not usable
        StatementTimeout, // a statement ran longer than the statement timeout allows
        LockTimeout,      // a lock another connection holds was not released within the wait allowed
        Deadlock,         // the server stopped the statement to break a deadlock
        ReadOnly,         // the server takes no changes on this connection (a standby, a read-only login)
        DamagedFile,      // an embedded database file is damaged or is not a database file
    };

    struct Details {
        Kind kind = Kind::Other;
        QString statement = {};     // the module's text, empty when no statement was involved
        QString sentText = {};      // the text sent to the database after translation
        QString engineMessage = {}; // the database's own message
        int engineCode = 0;         // the database's own code (0 when none)
        bool connectionUsable = true;
        QString sqlState = {}; // the server's SQLSTATE, empty on the embedded engine
    };

    // A misuse of the engine (an unknown name, a closed dataset, a bad
    // handle): kind Other, no statement, the connection goes on.
    explicit DatabaseError(QString message);

    // A statement the engine or driver would not send as given (a parameter
    // without a value or of a kind the database cannot take, a block opened
    // as a query, a text the translator cannot take): kind Other, the
    // connection goes on.
    static DatabaseError statementRefused(QString message, StatementTexts statement);
    // The database failed a statement (or the work around it) for the reason
    // `kind` says.
    static DatabaseError statementFailed(QString message, Kind kind, StatementTexts statement, EngineReport engine,
                                         bool connectionUsable = true);
    // The server session was lost, for `engine`'s reason; the connection can
    // no longer be used.
    static DatabaseError connectionLost(QString message, EngineReport engine, StatementTexts statement = {});
    // A connection could not be opened or made ready: kind CannotConnect
    // unless the reason is one of the others (a password needed, a locked or
    // damaged file).
    static DatabaseError connectionFailed(QString message, Kind kind = Kind::CannotConnect, EngineReport engine = {});

    // The same error with `change` applied to each of its texts (message,
    // statement, text sent, the engine's message), such as to hide passwords.
    DatabaseError withTexts(const std::function<QString(const QString&)>& change) const;

    Kind kind() const { return details_.kind; }
    const Details& details() const { return details_; }
    // Message plus statement, text sent and engine code: what an error window shows as technical text.
    QString technicalText() const;

private:
    DatabaseError(QString message, Details details);

    Details details_;
};

} // namespace korva::db
