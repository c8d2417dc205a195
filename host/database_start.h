#pragma once

#include "database_choice.h"
#include "host_connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korva::host {

class StartErrors;

// How korva-host finds its database when no --db names one.
struct DatabaseStart {
    bool chooseAgain = false;         // --choose-db: the dialog even when a choice is remembered
    bool interactive = true;          // a person can see and answer windows
    std::optional<int> language = {}; // --language: the dialog starts in it
    QString user;                     // the database user a demo database is made for
};

// Opens the host's connection on `choice`; `password`, when not empty, is
// the login's password for this start, besides anything the string holds.
// Throws what the engine raises.
using OpenDatabase =
    std::function<std::unique_ptr<HostConnection>(const DatabaseChoice& choice, const QString& password)>;

struct StartedDatabase {
    std::unique_ptr<HostConnection> connection; // null: the person cancelled
    DatabaseChoice choice;                      // what was opened
};

// Opens the remembered database, or, at a first start (or with chooseAgain),
// the one chosen in the first-start dialog, which is then remembered. A
// server that asks for a password nobody gave gets one typed for this start.
// A database that cannot be opened is reported through `errors` and the
// dialog asks again, filled with what failed. Without a person (not
// interactive) nothing is asked: a first start throws, and so does a failure.
StartedDatabase openStartDatabase(const DatabaseStart& start, const OpenDatabase& open, StartErrors& errors);

} // namespace korva::host
