#pragma once

namespace korva {
class WindowTranslation;
}

namespace korva::host {

// The first-start dialog's translation table: its caption and the captions
// and hints of its controls, by object name, in the three languages.
void addDatabaseChoiceTexts(WindowTranslation& translation);

} // namespace korva::host
