#pragma once

#include <libpq-fe.h>

namespace korva::schema::postgres {

// Creates the session's private objects on a new server connection: the
// temporary table behind KORVA.CLAUSULA_IN, which only this session sees and
// which the server drops when the session ends. Its rows stay readable after
// SET ROLE. Throws korva::Exception.
void createSessionObjects(PGconn* conn);

} // namespace korva::schema::postgres
