#pragma once

#include <QString>

#include <optional>

namespace korva::host {

// Asks for the password of the server that `connectionString` names (shown
// without any password), in `language`; none when the person cancels. The
// password is used for this start only and never stored.
std::optional<QString> askServerPassword(const QString& connectionString, int language);

} // namespace korva::host
