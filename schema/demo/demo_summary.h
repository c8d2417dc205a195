#pragma once

#include "demo_database.h"

#include <sqlite3.h>

namespace korva::schema::demo {

// How many rows of each kind a demo database holds, counted by plain queries.
DemoSummary summarise(sqlite3* db);

} // namespace korva::schema::demo
