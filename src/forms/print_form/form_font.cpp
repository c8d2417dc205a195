/*
 * Builds the module's 8-point window font from a family list; Qt uses the first face in that list
 * that is installed.
 */
#include "form_font.h"

#include <QStringList>

namespace korva {

QFont formFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

} // namespace korva
