/*
 * Opens a font from memory for both HarfBuzz and FreeType and turns shaped glyphs into one
 * coverage bitmap. The constructor either sets up both the FreeType face and the shaper or leaves
 * the object unusable, and the other methods then answer with 0 or empty results. Drawing takes
 * two passes: each glyph is rendered and copied while the common bounds grow, then the copies are
 * blended into a bitmap of that size. draw sets the size on the shared face and renders into its
 * one glyph slot, so two calls on the same face must not overlap.
 */
#include "ui/toolkit/cluster_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>

namespace ts::ui {

namespace {

// Far beyond any interface text at any density; a hostile cluster of many
// marks stops here instead of growing the atlas.
constexpr int kMaxClusterPixels = 512;

// A glyph's own copy of its pixels, needed because FreeType reuses the face's slot for the next
// glyph. Here top counts downwards from the baseline, the opposite of FreeType's bitmap_top.
struct GlyphPicture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

}  // namespace

FreeTypeLibrary::FreeTypeLibrary() {
    FT_Library library = nullptr;
    // On failure the pointer stays null, and each ClusterFace made with this library is then
    // unusable.
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

ClusterFace::ClusterFace(const FreeTypeLibrary& library, const FontData& data)
    : offset_factor_(data.offset_factor) {
    if (library.get() == nullptr || data.bytes == nullptr || data.size == 0) return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library.get(), data.bytes, static_cast<FT_Long>(data.size),
                           data.face_index, &face) != 0)
        return;
    // glyph_of looks characters up as Unicode and draw needs outlines, so a face without either is
    // refused. It is closed here because the destructor only closes what has reached face_.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return;
    }
    face_ = face;
    shaper_ = std::make_unique<fonts::HbShaper>(fonts::FontProgram(data.bytes, data.size),
                                                static_cast<unsigned>(data.face_index));
}

ClusterFace::~ClusterFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
}

std::uint32_t ClusterFace::glyph_of(char32_t c) const {
    return face_ == nullptr ? 0 : FT_Get_Char_Index(face_, c);
}

std::vector<fonts::HbGlyph> ClusterFace::shape(std::string_view text) {
    if (shaper_ == nullptr) return {};
    return shaper_->shape(text, {});
}

ClusterBitmap ClusterFace::draw(const std::vector<fonts::HbGlyph>& glyphs, unsigned pixel_height) {
    ClusterBitmap out;
    if (face_ == nullptr || pixel_height == 0) return out;
    // ImGui's FreeType builder: the pixel height is ascender to descender.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    // FreeType takes sizes in 1/64 pixel: 20 pixels are 1280.
    request.height = static_cast<FT_Long>(pixel_height) * 64;
    if (FT_Request_Size(face_, &request) != 0) return out;
    // The request leaves the width at 0, so FreeType scales both directions alike and x_scale
    // serves the vertical offsets too. If ascender to descender is 1000 units at 20 pixels, an
    // advance of 500 units becomes 640, which is 10 pixels.
    const FT_Fixed scale = face_->size->metrics.x_scale;
    const auto to_26_6 = [&](std::int32_t units) { return FT_MulFix(units, scale); };

    std::vector<GlyphPicture> pictures;
    FT_Pos pen = 0;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const fonts::HbGlyph& glyph : glyphs) {
        const FT_Pos x = pen + to_26_6(glyph.x_offset);
        const FT_Pos y = to_26_6(glyph.y_offset);
        // The pen moves before the glyph is loaded, so one that fails to load or has no ink still
        // takes its width. Offsets shift only their own glyph, never the pen.
        pen += to_26_6(glyph.x_advance);
        if (FT_Load_Glyph(face_, glyph.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
            continue;
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        // Moving the outline before rendering keeps the fraction of a pixel in the antialiasing
        // and puts the position into bitmap_left and bitmap_top.
        FT_Outline_Translate(&slot->outline, x, y);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        if (bitmap.width > kMaxClusterPixels || bitmap.rows > kMaxClusterPixels) return {};
        GlyphPicture picture{slot->bitmap_left,
                             -slot->bitmap_top,
                             static_cast<int>(bitmap.width),
                             static_cast<int>(bitmap.rows),
                             {}};
        picture.alpha.resize(static_cast<std::size_t>(picture.width) * picture.height);
        for (int row = 0; row < picture.height; ++row) {
            // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width;
            // the copy is packed tight.
            const unsigned char* source =
                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::copy_n(source, picture.width,
                        picture.alpha.begin() + std::ptrdiff_t(row) * picture.width);
        }
        x0 = std::min(x0, picture.left);
        y0 = std::min(y0, picture.top);
        x1 = std::max(x1, picture.left + picture.width);
        y1 = std::max(y1, picture.top + picture.height);
        pictures.push_back(std::move(picture));
    }
    // Set before the check for ink, so a cluster that draws nothing still advances the line.
    out.advance = static_cast<float>(pen) / 64.0f;
    if (pictures.empty()) return out;
    // Small glyphs placed far apart can still span too much, so the joint box is checked as well.
    // The result is then wholly empty, its advance 0 too.
    if (x1 - x0 > kMaxClusterPixels || y1 - y0 > kMaxClusterPixels) return {};
    out.left = x0;
    out.top = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // Coverage over coverage, as one ink over itself.
    for (const GlyphPicture& picture : pictures) {
        for (int row = 0; row < picture.height; ++row) {
            std::uint8_t* target =
                &out.alpha[static_cast<std::size_t>(picture.top - y0 + row) * out.width +
                           (picture.left - x0)];
            const std::uint8_t* source =
                &picture.alpha[static_cast<std::size_t>(row) * picture.width];
            for (int column = 0; column < picture.width; ++column) {
                const unsigned a = source[column];
                // 128 over 128 gives 128 + 128 * 127 / 255 = 191. The sum cannot pass 255, so
                // overlapping glyphs do not wrap round.
                target[column] = static_cast<std::uint8_t>(a + target[column] * (255 - a) / 255);
            }
        }
    }
    return out;
}

}  // namespace ts::ui
