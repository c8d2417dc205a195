#pragma once

#include "cairo_handles.h"

#include <QRawFont>
#include <QString>

#include <array>
#include <vector>

namespace korva::report {

// By ASCII code, from the glyph the font gives each code (0 for none): whether
// the code's glyph reads back as that code, i.e. no lower code has it.
std::array<bool, 128> readingBack(const std::array<unsigned, 128>& glyphOf);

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

    // By ASCII code: whether the character's glyph in `font` (one this class
    // made) reads back as that character. The PDF's text map gives each glyph
    // the lowest code the font maps to it, so a glyph the font also gives to a
    // lower code (a font that draws TAB with the space glyph) must go out with
    // its text.
    const std::array<bool, 128>& readsBack(cairo_scaled_font_t* font) const;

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
        std::array<bool, 128> readsBack{};
    };
    std::vector<Face> faces_; // a handful per report: linear searches win
    std::vector<Scaled> scaled_;
    cairo_font_options_t* options_;
};

} // namespace korva::report
