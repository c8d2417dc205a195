#include "clock.h"

#include <QDateTime>

namespace korva {

namespace {
const SystemClock kSystemClock;
const Clock* gClock = &kSystemClock;
} // namespace

DateTime SystemClock::now() const { return DateTime::fromQDateTime(QDateTime::currentDateTime()); }

const Clock& localClock() { return *gClock; }

ScopedClock::ScopedClock(const Clock& clock) : saved_(gClock) { gClock = &clock; }
ScopedClock::~ScopedClock() { gClock = saved_; }

} // namespace korva
