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

ScopedBeepService::ScopedBeepService(BeepService& service) : saved_(gService) { gService = &service; }
ScopedBeepService::~ScopedBeepService() { gService = saved_; }

} // namespace korva
