#pragma once

#include <QString>

namespace korva::db {

// The operating-system login of this process; a connection's user when none is given.
QString loginName();

} // namespace korva::db
