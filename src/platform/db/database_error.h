#pragma once

#include "platform/exception.h"

namespace korva::db {

// A failure reported by the engine or a driver. Besides the message a person
// reads, it answers the questions of whoever investigates: which statement
// (as the module wrote it and as it was sent after translation), what the
// database said and its code, and whether the connection can still be used.
class DatabaseError : public Exception {
public:
    struct Details {
        QString statement;     // the module's text, empty when no statement was involved
        QString sentText;      // the text sent to the database after translation
        QString engineMessage; // the database's own message
        int engineCode = 0;    // the database's own code (0 when none)
        bool connectionUsable = true;
        QString sqlState = {}; // the server's five-character SQLSTATE, empty on the embedded engine
        // A server connection refused because the server asked for a password
        // and none was given: a program may ask its user for one and try again.
        bool passwordNeeded = false;
    };

    explicit DatabaseError(QString message);
    DatabaseError(QString message, Details details);

    const Details& details() const { return details_; }
    // Message plus statement, text sent and engine code: what an error window shows as technical text.
    QString technicalText() const;

private:
    Details details_;
};

} // namespace korva::db
