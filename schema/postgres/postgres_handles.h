#pragma once

#include "platform/postgres_api/postgres_api.h"

// The host's server database objects use the one checked libpq layer that the
// engine's driver uses; this header names it inside the schema's namespace.
namespace korva::schema::postgres {

using namespace ::korva::postgres;

} // namespace korva::schema::postgres
