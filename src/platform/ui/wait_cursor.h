#pragma once

namespace korva {

// Shows the hourglass for the lifetime of the object and restores the cursor
// on every way out of the scope. Without a GUI application it does nothing.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = false;
};

// The normal pointer for the lifetime of the object when an hourglass is up
// (a message box or dialog shown in the middle of work waits for a person,
// not for the work); the hourglass comes back on every way out. Does nothing
// when no hourglass is up.
class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool active_ = false;
};

} // namespace korva
