#include "run_scope.h"

namespace korva::db {

namespace {

// The engine runs on one thread (the user-interface thread), so plain counters do.
int depth = 0;
std::uint64_t serial = 0;

} // namespace

RunScope::RunScope() {
    if (depth++ == 0) ++serial;
}

RunScope::~RunScope() { --depth; }

std::uint64_t RunScope::current() { return depth > 0 ? serial : 0; }

} // namespace korva::db
