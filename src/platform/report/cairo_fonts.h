#pragma once

#include "cairo_handles.h"

#include <QRawFont>
#include <QString>

#include <vector>

namespace korva::report {

// The cairo fonts that draw Qt's glyphs: for each QRawFont the very font file
// Qt loaded, found through fontconfig and checked table for table, so the
// glyph indexes Qt's shaper and the font cache give mean the same glyphs.
class CairoFonts {
public:
    CairoFonts();
    ~CairoFonts();
    CairoFonts(const CairoFonts&) = delete;
    CairoFonts& operator=(const CairoFonts&) = delete;

    // The font at `raw`'s file and pixel size, in a space of `unitsToPoints`
    // points per layout unit. Throws korva::Exception when the file Qt uses
    // cannot be found.
    cairo_scaled_font_t* scaledFont(const QRawFont& raw, double unitsToPoints);

private:
    cairo_font_face_t* face(const QRawFont& raw);

    struct Face {
        QString family;
        QString style;
        CairoFontFace face;
    };
    struct Scaled {
        QRawFont raw;
        CairoScaledFont font;
    };
    std::vector<Face> faces_; // a handful per report: linear searches win
    std::vector<Scaled> scaled_;
    cairo_font_options_t* options_;
};

} // namespace korva::report
