#pragma once

#include "platform/ui/message_dialog_texts.h"

namespace korva {

// The standard message dialogs' captions and button texts in language 1
// (Portuguese), 2 (Spanish) or 3 (English); others give Portuguese.
MessageDialogTexts standardDialogTexts(int language);

} // namespace korva
