/*
 * The module's clock sits behind one pointer. It starts at the system clock, and ScopedClock swaps
 * it through slot().
 */
#include "clock.h"

#include <QDateTime>

namespace korva {

namespace {
const SystemClock kSystemClock;
const Clock* gClock = &kSystemClock;
} // namespace

DateTime SystemClock::now() const { return DateTime::fromQDateTime(QDateTime::currentDateTime()); }

const Clock& localClock() { return *gClock; }

template <> const Clock*& ScopedService<const Clock>::slot() { return gClock; }

} // namespace korva
