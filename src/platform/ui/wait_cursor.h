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

} // namespace korva
