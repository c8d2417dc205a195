#pragma once

#include <QString>

namespace korva::host {

// The database korva-host works on when no --db names one, as the person
// chose it at a first start: an embedded database's folder or a PostgreSQL
// connection string, and the language of the windows.
struct DatabaseChoice {
    enum class Kind { Embedded, Server };

    Kind kind = Kind::Embedded;
    QString location; // the folder, or the connection string
    int language = 1; // 1 Portuguese, 2 Spanish, 3 English
};

} // namespace korva::host
