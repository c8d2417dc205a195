#pragma once

#include <QString>

namespace korva::host {

// Where the first-start dialog offers to create the demo database: demo-db in
// the user's data folder for the program ($XDG_DATA_HOME/korva-host, by
// default ~/.local/share/korva-host).
QString demoDatabaseFolder();

// Whether `folder` holds an embedded host database (its korva.sqlite).
bool holdsHostDatabase(const QString& folder);

// Creates the demo database in `folder`, as `r201 demo-db` does (5,000 boxes,
// seed 1), granting its companies to `user`; the role password comes from
// KORVA_ROLE_PASSWORD when set. Creates the missing parent folders; refuses a
// folder that is not empty. Throws korva::Exception.
void createDemoDatabaseIn(const QString& folder, const QString& user);

} // namespace korva::host
