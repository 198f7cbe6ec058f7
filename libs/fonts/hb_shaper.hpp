#pragma once
// A HarfBuzz font over a borrowed font program, shaping UTF-8 text with the
// segment properties the caller sets: nothing is taken from the process locale.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fonts/sfnt_tables.hpp"

struct hb_buffer_t;
struct hb_font_t;

namespace ts::fonts {

// One shaped glyph in font units; cluster is the byte offset in the shaped
// text of the first character the glyph stands for.
struct HbGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    std::int32_t x_advance = 0;
    std::int32_t x_offset = 0;
    std::int32_t y_offset = 0;
};

struct ShapeOptions {
    bool right_to_left = false;
    // ISO 15924 tag such as "Arab"; empty to take the script of the text's
    // first character that has one.
    std::string_view script;
    // Keep every character its own cluster (no merging of marks).
    bool character_clusters = false;
};

class HbShaper {
  public:
    // The caller has checked the sfnt header; the program must outlive the
    // shaper. face_index picks a member of a font collection.
    explicit HbShaper(FontProgram program, unsigned face_index = 0);

    // Glyphs in visual order; no features beyond the engine's defaults.
    std::vector<HbGlyph> shape(std::string_view text, const ShapeOptions& options);

  private:
    struct Deleter {
        void operator()(hb_font_t* font) const;
        void operator()(hb_buffer_t* buffer) const;
    };
    std::unique_ptr<hb_font_t, Deleter> font_;
    // Reused from one shaping to the next.
    std::unique_ptr<hb_buffer_t, Deleter> buffer_;
};

}  // namespace ts::fonts
