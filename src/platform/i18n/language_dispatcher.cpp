/*
 * Keeps the module's dispatcher in a file-local pointer. It clamps the active language and emits
 * the change signal only when the value really changes.
 */
#include "language_dispatcher.h"

namespace korva {

namespace {
LanguageDispatcher* gMain = nullptr;
} // namespace

LanguageDispatcher* LanguageDispatcher::main() { return gMain; }
void LanguageDispatcher::setMain(LanguageDispatcher* dispatcher) { gMain = dispatcher; }

LanguageDispatcher::LanguageDispatcher(QStringList languages, QObject* parent)
    : QObject(parent), languages_(std::move(languages)) {}

void LanguageDispatcher::setActiveLanguage(int language) {
    // Out-of-range values, 0 included, become 1. So setActiveLanguage(9) with three languages
    // while 1 is active emits nothing.
    if (language < 1 || language > languages_.size()) language = 1;
    const bool changed = language != active_;
    active_ = language;
    if (changed) emit activeLanguageChanged(active_);
}

} // namespace korva
