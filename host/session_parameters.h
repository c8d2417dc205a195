#pragma once

#include "platform/db/engine.h"
#include "platform/string_list.h"

#include <QString>

#include <vector>

namespace korva::host {

struct SessionParameter {
    QString name; // without the "*BDE*" prefix
    QString value;
};

// What the host hands the module as its session parameters: the connection's
// parameters except any password, then USER NAME, LANGUAGE and DEFAULT COMPANY
// (each once; the last word wins over a connection parameter of that name).
std::vector<SessionParameter> hostSessionParameters(const StringList& connectionParams, const QString& user,
                                                    int language, int company);

// Writes the parameters as rows of korva.korva_session on the connection
// `handle`: name "*BDE*" + name, n_value 1, 2, ... in order, c_value the value.
// Values are bound, never pasted into the statement.
void writeSessionParameters(db::HandleId handle, const std::vector<SessionParameter>& parameters);

// Whether `company` is one the module offers the session's user: it exists
// and the user is granted it, as the report window's company list shows them.
bool companyOffered(db::HandleId handle, int company);

// Makes `company` the current company of the server session behind `handle`,
// as the host does after its own login.
void setCurrentCompany(db::HandleId handle, int company);

} // namespace korva::host
