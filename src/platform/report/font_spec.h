#pragma once

#include <QFont>
#include <QString>

namespace korva::report {

// A font as a layout names it: family, size in points and style.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

// The QFont used for both measuring and painting: sized in layout units and
// without hinting, so that widths are the same on every device.
QFont toQFont(const FontSpec& fontSpec);

// Makes "Arial" render with Liberation Sans and "Verdana" with DejaVu Sans,
// which are metric-compatible stand-ins present on Linux. Idempotent; needs a
// QGuiApplication.
void registerFontSubstitutions();

} // namespace korva::report
