#include "font_spec.h"

#include "units.h"

#include <QHash>
#include <QtMath>

#include <mutex>

namespace korva::report {

QFont toQFont(const FontSpec& spec) {
    registerFontSubstitutions();
    QFont font(spec.family);
    font.setPixelSize(qRound(pointsToUnits(spec.pointSize)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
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
