/*
 * Holds the beep service in use as a global pointer that starts at the desktop beep; slot() hands
 * that pointer to ScopedBeepService.
 */
#include "beep_service.h"

#include <QApplication>

namespace korva {

namespace {
class QtBeepService final : public BeepService {
public:
    void beep() override { QApplication::beep(); }
};
QtBeepService gQtService;
BeepService* gService = &gQtService;
} // namespace

BeepService& beepService() { return *gService; }

template <> BeepService*& ScopedService<BeepService>::slot() { return gService; }

} // namespace korva
