#pragma once

#include "schema/sqlite/host_database.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace korva::schema {

struct DemoOptions {
    int boxes = 5000;       // boxes (lote_entrada rows) to generate
    std::uint64_t seed = 1; // same seed, same database
    QString user;           // database user granted every demo company; required
    QString rolePassword;   // as InitOptions::rolePassword
};

// What a demo database holds, one line per kind of row, for printing.
struct DemoSummary {
    std::vector<std::pair<QString, long long>> counts;
};

// Creates an empty database in `dir` (same rules as createEmptyDatabase) and
// fills it with deterministic demo rows: companies (one with a logo), beef and
// pork products, suppliers, livestock producers, about three months of
// receiving orders before a fixed anchor date, tracked items and boxes that
// show every rule of report R201. Throws korva::Exception.
DemoSummary createDemoDatabase(const QString& dir, const DemoOptions& options);

} // namespace korva::schema
