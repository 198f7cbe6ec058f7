#include "fonts/char_map.hpp"

#include <hb.h>

#include <utility>

namespace ts::fonts {

namespace {

// HarfBuzz leaves out mappings to glyphs past the face's glyph count when it
// collects the characters of a map; the glyph-range test of font admission has
// to see them, so the face is told of the largest count it takes (UINT_MAX
// itself means "read maxp").
constexpr unsigned kUnboundedGlyphCount = 0xFFFFFFFEu;

}  // namespace

void CharMap::FaceDeleter::operator()(hb_face_t* face) const { hb_face_destroy(face); }
void CharMap::FontDeleter::operator()(hb_font_t* font) const { hb_font_destroy(font); }

CharMap::CharMap(std::unique_ptr<hb_face_t, FaceDeleter> face,
                 std::unique_ptr<hb_font_t, FontDeleter> font)
    : face_(std::move(face)), font_(std::move(font)) {}

std::optional<CharMap> CharMap::open(FontProgram program) {
    const auto cmap_length = SfntTables(program).length(sfnt_tag("cmap"));
    if (!cmap_length || *cmap_length < kMinCmapLength) return std::nullopt;
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                     static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    std::unique_ptr<hb_face_t, FaceDeleter> face(hb_face_create(blob, 0));
    hb_blob_destroy(blob);
    // Must precede hb_font_create, which freezes the face.
    hb_face_set_glyph_count(face.get(), kUnboundedGlyphCount);
    std::unique_ptr<hb_font_t, FontDeleter> font(hb_font_create(face.get()));
    return CharMap(std::move(face), std::move(font));
}

std::uint32_t CharMap::glyph(char32_t c) const {
    hb_codepoint_t glyph = 0;
    // HarfBuzz's symbol-subtable lookup already tries U+F000 + c for c <= U+00FF.
    if (!hb_font_get_nominal_glyph(font_.get(), c, &glyph)) return 0;
    return glyph;
}

void CharMap::for_each_mapping(const std::function<bool(char32_t, std::uint32_t)>& visit) const {
    hb_set_t* characters = hb_set_create();
    hb_face_collect_unicodes(face_.get(), characters);
    hb_codepoint_t c = HB_SET_VALUE_INVALID;
    while (hb_set_next(characters, &c)) {
        const std::uint32_t g = glyph(c);
        if (g != 0 && !visit(c, g)) break;
    }
    hb_set_destroy(characters);
}

}  // namespace ts::fonts
