#pragma once

namespace korva::report {

// Pages are laid out in a device-independent unit of 1/7200 inch (a hundredth
// of a point). Fonts are sized in the same unit, so text metrics do not depend
// on the resolution of the device that later paints the page.
inline constexpr double kUnitsPerInch = 7200.0;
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
