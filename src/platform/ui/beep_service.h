#pragma once

#include "platform/scoped_override.h"

namespace korva {

// The warning beep of controls that refuse a key or a value. Controls beep
// only through this service, so a test can count the beeps.
class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep() = 0;
};

// The service in use: the desktop's beep unless a ScopedBeepService is alive.
BeepService& beepService();
inline void beep() { beepService().beep(); }

using ScopedBeepService = ScopedService<BeepService>;
template <> BeepService*& ScopedService<BeepService>::slot();

// Test double: counts the beeps.
class CountingBeepService final : public BeepService {
public:
    void beep() override { ++count_; }
    int count() const { return count_; }
    void reset() { count_ = 0; }

private:
    int count_ = 0;
};

} // namespace korva
