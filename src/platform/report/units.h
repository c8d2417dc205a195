#pragma once

namespace korva::report {

// Pages are laid out in a device-independent unit of 1/720 inch (a tenth of a
// point). Fonts are sized in the same unit (a 7 pt font is 70 units) and used
// without hinting, so text metrics do not depend on the resolution of the
// device that later paints the page. Larger units make the font engine skip
// its glyph caches and slow painting down markedly.
inline constexpr double kUnitsPerInch = 720.0;
inline constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

constexpr double mmToUnits(double mm) { return mm * kUnitsPerMm; }
constexpr double pointsToUnits(double pt) { return pt * kUnitsPerPoint; }

// A rectangle in millimetres: the form in which layouts are written.
struct MmRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

} // namespace korva::report
