/*
 * Turns a FontSpec into the QFont used for both measuring and painting, registering the family
 * substitutions first; std::call_once keeps that registration to a single run per process.
 */
#include "font_spec.h"

#include "units.h"

#include <QHash>
#include <QtMath>

#include <mutex>

namespace korva::report {

QFont toQFont(const FontSpec& fontSpec) {
    registerFontSubstitutions();
    QFont font(fontSpec.family);
    // Whole pixels in layout units, with hinting and kerning off, keep widths independent of the
    // device.
    font.setPixelSize(qRound(pointsToUnits(fontSpec.pointSize)));
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void registerFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    });
}

} // namespace korva::report
