/*
 * Maps Qt raw fonts to cairo FreeType fonts for PDF output. face finds a font's file through
 * fontconfig, confirms it by comparing its sfnt 'head' table with Qt's, and caches one cairo face
 * per family and style. scaledFont caches scaled fonts sized from the raw font's pixel size. For
 * each ASCII code it records whether that code has its own glyph, and readsBack later answers this
 * for a scaled font. Every cairo object stays owned by the CairoFonts instance until it is
 * destroyed.
 */
#include "cairo_fonts.h"

#include "platform/exception.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <optional>

namespace korva::report {

namespace {

// Deleters so each fontconfig and FreeType handle is released once when its owner leaves scope,
// early returns included.
struct FcPatternRelease {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetRelease {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FcFontSetRelease {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct FtLibraryRelease {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FtFaceRelease {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using FtLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryRelease>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceRelease>;

// One face of a font file: `index` picks it within a collection file.
struct FontFile {
    QByteArray path;
    int index = 0;
};

// Empty when the pattern lacks the object; only its first value is read.
QString stringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Whether the file's 'head' table (with its checksum and dates, as good as a
// fingerprint) is the one Qt's font has.
bool sameHead(FT_Library library, const FontFile& file, const QByteArray& head) {
    FT_Face raw = nullptr;
    if (FT_New_Face(library, file.path.constData(), file.index, &raw) != 0) return false;
    const FtFace face(raw);
    FT_ULong length = 0;
    // The first load, with a null buffer, only asks for the length; a length unlike Qt's ends the
    // comparison without reading any bytes.
    if (FT_Load_Sfnt_Table(face.get(), TTAG_head, 0, nullptr, &length) != 0 ||
        length != static_cast<FT_ULong>(head.size()))
        return false;
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (FT_Load_Sfnt_Table(face.get(), TTAG_head, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) != 0)
        return false;
    return bytes == head;
}

// The file fontconfig has for the family and style Qt reports, confirmed by
// its 'head' table; other files of the family are tried when the style's
// file is not the one (e.g. two installed versions of one font).
std::optional<FontFile> findFile(const QRawFont& raw) {
    // Only the family is matched, so every style of the family is listed with its file, face index
    // and style.
    const std::unique_ptr<FcPattern, FcPatternRelease> pattern(FcPatternCreate());
    const QByteArray family = raw.familyName().toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    const std::unique_ptr<FcObjectSet, FcObjectSetRelease> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, nullptr));
    const std::unique_ptr<FcFontSet, FcFontSetRelease> set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) return std::nullopt;

    std::vector<std::pair<bool, FontFile>> candidates; // (style differs, file): the style's own first
    for (int i = 0; i < set->nfont; ++i) {
        FontFile file;
        file.path = stringOf(set->fonts[i], FC_FILE).toUtf8();
        if (file.path.isEmpty()) continue;
        // A missing index leaves file.index at 0.
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &file.index);
        // The flag is true when the style differs, so the stable sort puts exact-style files first
        // and keeps fontconfig's order within each group; for a Bold face, files listed as
        // Regular, Bold, Italic sort as Bold, Regular, Italic.
        candidates.emplace_back(stringOf(set->fonts[i], FC_STYLE) != raw.styleName(), file);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const QByteArray head = raw.fontTable("head");
    if (head.isEmpty()) { // not an sfnt font: the style's own file is the best there is
        if (!candidates.empty() && !candidates.front().first) return candidates.front().second;
        return std::nullopt;
    }
    FT_Library library = nullptr;
    // One FreeType library serves every comparison and is released on each return.
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    const FtLibrary guard(library);
    for (const auto& [styleDiffers, file] : candidates)
        if (sameHead(library, file, head)) return file;
    // No file's head matched, so the caller reports the font as not found.
    return std::nullopt;
}

// Reads the face's glyph index for codes 0 to 127 while it is locked and unlocks before deciding;
// a scaled font without a FreeType face gives all false.
std::array<bool, 128> asciiReadingBack(cairo_scaled_font_t* font) {
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (!face) return {};
    std::array<unsigned, 128> glyphOf{};
    for (FT_ULong c = 0; c < glyphOf.size(); ++c) glyphOf[c] = FT_Get_Char_Index(face, c);
    cairo_ft_scaled_font_unlock_face(font);
    return readingBack(glyphOf);
}

} // namespace

// A code reads back only when its glyph is non-zero and no lower code maps to the same glyph. With
// 65→36 and 97→36, code 65 is true and 97 false; any code whose glyph is 0 is false.
std::array<bool, 128> readingBack(const std::array<unsigned, 128>& glyphOf) {
    std::array<bool, 128> result{};
    for (std::size_t c = 0; c < glyphOf.size(); ++c) {
        const auto lower = glyphOf.begin() + static_cast<std::ptrdiff_t>(c);
        result[c] = glyphOf[c] != 0 && std::find(glyphOf.begin(), lower, glyphOf[c]) == lower;
    }
    return result;
}

CairoFonts::CairoFonts() : options_(cairo_font_options_create()) {
    // Outlines at their design positions: the layout placed every glyph already.
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
}

// Scaled fonts are released before the faces they were made from, and both before the options.
CairoFonts::~CairoFonts() {
    scaled_.clear();
    faces_.clear();
    cairo_font_options_destroy(options_);
}

// A linear scan keyed by family and style; only a miss does the fontconfig and FreeType search,
// which throws when no file is confirmed.
cairo_font_face_t* CairoFonts::face(const QRawFont& raw) {
    const QString family = raw.familyName();
    const QString style = raw.styleName();
    for (const Face& f : faces_)
        if (f.family == family && f.style == style) return f.face.get();
    const std::optional<FontFile> file = findFile(raw);
    if (!file)
        throw Exception(QStringLiteral("The font \"%1 %2\" cannot be embedded in the PDF: its file was not found")
                            .arg(family, style));
    const std::unique_ptr<FcPattern, FcPatternRelease> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file->path.constData()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, file->index);
    // The pattern names the exact file and index rather than the family, so cairo uses the file
    // that was confirmed.
    CairoFontFace created(cairo_ft_font_face_create_for_pattern(pattern.get()));
    if (cairo_font_face_status(created.get()) != CAIRO_STATUS_SUCCESS)
        throw Exception(
            QStringLiteral("The font \"%1 %2\" cannot be embedded in the PDF: %3")
                .arg(family, style, QString::fromUtf8(cairo_status_to_string(cairo_font_face_status(created.get())))));
    faces_.push_back(Face{family, style, std::move(created)});
    // The pointer stays owned by faces_ for the life of this object.
    return faces_.back().face.get();
}

cairo_scaled_font_t* CairoFonts::scaledFont(const QRawFont& raw, double unitsToPoints) {
    for (const Scaled& s : scaled_)
        if (s.raw == raw) return s.font.get();
    // Another engine of the same font, e.g. from a layout pass, shares its entry.
    for (const Scaled& s : scaled_)
        if (s.raw.pixelSize() == raw.pixelSize() && s.raw.familyName() == raw.familyName() &&
            s.raw.styleName() == raw.styleName())
            return s.font.get();
    cairo_matrix_t fontMatrix;
    // Both axes scale by pixel size times `unitsToPoints`; pixel size 12 with 0.75 gives a 9-unit
    // font, and the identity CTM adds no device scaling.
    cairo_matrix_init_scale(&fontMatrix, raw.pixelSize() * unitsToPoints, raw.pixelSize() * unitsToPoints);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    CairoScaledFont font(cairo_scaled_font_create(face(raw), &fontMatrix, &identity, options_));
    if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS)
        throw Exception(QStringLiteral("The font \"%1\" cannot be used in the PDF: %2")
                            .arg(raw.familyName(),
                                 QString::fromUtf8(cairo_status_to_string(cairo_scaled_font_status(font.get())))));
    // The read-back table is computed once, when the scaled font is created, and stored beside it.
    const std::array<bool, 128> readsBack = asciiReadingBack(font.get());
    scaled_.push_back(Scaled{raw, std::move(font), readsBack});
    return scaled_.back().font.get();
}

// Looked up by pointer; a font not created here gets the static all-false table, so none of its
// codes read back.
const std::array<bool, 128>& CairoFonts::readsBack(cairo_scaled_font_t* font) const {
    static const std::array<bool, 128> none{};
    for (const Scaled& s : scaled_)
        if (s.font.get() == font) return s.readsBack;
    return none;
}

} // namespace korva::report
