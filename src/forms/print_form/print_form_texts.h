#pragma once

namespace korva {

class WindowTranslation;

// The print-form base's translation table: the window's caption, the
// toolbar buttons' captions and hints, and the standard message dialogs'
// captions and button texts, which follow the same language switch.
void addPrintFormTexts(WindowTranslation& translation);

} // namespace korva
