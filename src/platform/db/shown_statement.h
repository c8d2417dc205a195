#pragma once

#include <QString>

namespace korva::db {

// The module's text as errors may show it: withheld when it carries a password.
QString shownStatement(const QString& moduleText);

} // namespace korva::db
