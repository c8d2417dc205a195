#pragma once

#include "date_time.h"
#include "scoped_override.h"

namespace korva {

// Where the module reads the local computer's date and time. Tests install a
// TestClock so that nothing depends on when they run.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

// A clock that says what it is told.
class TestClock final : public Clock {
public:
    explicit TestClock(DateTime now) : now_(now) {}
    DateTime now() const override { return now_; }
    void set(DateTime now) { now_ = now; }
    void advanceDays(double days) { now_ = now_.addDays(days); }

private:
    DateTime now_;
};

// The clock the module reads; the system clock unless a ScopedClock is alive.
const Clock& localClock();

using ScopedClock = ScopedService<const Clock>;
template <> const Clock*& ScopedService<const Clock>::slot();

} // namespace korva
