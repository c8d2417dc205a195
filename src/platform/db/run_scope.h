#pragma once

#include <cstdint>

namespace korva::db {

// Marks a run: the statements of one user action that belong together, such as
// a report's filter lists, its query and the reading of its rows. While a run
// is open, a connection whose server session was lost is never replaced: the
// statement that finds the loss fails, and so does every later statement of
// the run, since a new session would lack what the run wrote into the lost one
// (its filter lists). The first statement after the run ends may connect
// again. Scopes nest; only the outermost one starts a run.
class RunScope {
public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    // The run open now, 0 when none. Runs are numbered from 1, so a number
    // remembered by a connection tells whether a loss happened in this run.
    static std::uint64_t current();
};

} // namespace korva::db
