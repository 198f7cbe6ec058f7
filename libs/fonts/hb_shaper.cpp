#include "fonts/hb_shaper.hpp"

#include <hb.h>

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

// The script of the first character that has a real one, as HarfBuzz's own
// guess does; HB_SCRIPT_INVALID when there is none.
hb_script_t guess_script(std::string_view text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (std::size_t pos = 0; pos < text.size();) {
        const hb_script_t script = hb_unicode_script(unicode, base::next_code_point(text, pos));
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
            script != HB_SCRIPT_UNKNOWN) {
            return script;
        }
    }
    return HB_SCRIPT_INVALID;
}

}  // namespace

void HbShaper::Deleter::operator()(hb_font_t* font) const { hb_font_destroy(font); }
void HbShaper::Deleter::operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }

HbShaper::HbShaper(FontProgram program, unsigned face_index) : buffer_(hb_buffer_create()) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                     static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, face_index);
    // The default scale is the face's units per em, so positions come back in
    // font units.
    font_.reset(hb_font_create(face));
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

std::vector<HbGlyph> HbShaper::shape(std::string_view text, const ShapeOptions& options) {
    hb_buffer_t* buffer = buffer_.get();
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, options.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer,
                         options.script.empty()
                             ? guess_script(text)
                             : hb_script_from_string(options.script.data(),
                                                     static_cast<int>(options.script.size())));
    // No language: the font's default language system, whatever the user's
    // locale (hb_buffer_guess_segment_properties would take the locale's).
    hb_buffer_set_language(buffer, HB_LANGUAGE_INVALID);
    hb_buffer_set_cluster_level(buffer, options.character_clusters
                                            ? HB_BUFFER_CLUSTER_LEVEL_CHARACTERS
                                            : HB_BUFFER_CLUSTER_LEVEL_DEFAULT);
    hb_shape(font_.get(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<HbGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance,
                          positions[i].x_offset, positions[i].y_offset});
    }
    return glyphs;
}

}  // namespace ts::fonts
