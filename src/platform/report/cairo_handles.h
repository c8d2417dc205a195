/*
 * These std::unique_ptr types adopt the one reference they are given; to share an object, take
 * another with cairo's reference call first, as surfaceOf and prepare do with
 * cairo_surface_reference.
 */
#pragma once

#include <cairo.h>

#include <memory>

namespace korva::report {

// Owning handles for cairo objects: each releases its reference when it goes.
struct CairoSurfaceRelease {
    // unique_ptr never calls its deleter on null, so an empty handle destroys nothing.
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoFontFaceRelease {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
struct CairoScaledFontRelease {
    void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
};

using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextRelease>;
using CairoFontFace = std::unique_ptr<cairo_font_face_t, CairoFontFaceRelease>;
using CairoScaledFont = std::unique_ptr<cairo_scaled_font_t, CairoScaledFontRelease>;

} // namespace korva::report
