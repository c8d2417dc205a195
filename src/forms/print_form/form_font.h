#pragma once

#include <QFont>

namespace korva {

// The font of the module's windows: 8 pt in the original face where it is
// installed, else the nearest free faces.
QFont formFont();

} // namespace korva
