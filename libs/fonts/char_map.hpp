#pragma once
// A font's character map: its preferred Unicode subtable, or a Windows symbol
// subtable when it has no Unicode one (read through HarfBuzz).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "fonts/sfnt_tables.hpp"

struct hb_face_t;
struct hb_font_t;

namespace ts::fonts {

// The shortest cmap table: its version and the count of its encoding records.
inline constexpr std::size_t kMinCmapLength = 4;

class CharMap {
  public:
    // Nothing when the program has no `cmap` table of at least 4 bytes. The
    // caller has checked the sfnt header.
    static std::optional<CharMap> open(FontProgram program);

    // The glyph of a character, 0 when unmapped. A symbol subtable also
    // answers a character up to U+00FF from U+F000 plus that character.
    std::uint32_t glyph(char32_t c) const;

    // Calls the visitor with every (character, glyph) pair whose glyph is not
    // 0, ascending by character, until the visitor returns false. Mappings to
    // glyphs past the font's glyph count are included.
    void for_each_mapping(const std::function<bool(char32_t, std::uint32_t)>& visit) const;

  private:
    struct FaceDeleter {
        void operator()(hb_face_t* face) const;
    };
    struct FontDeleter {
        void operator()(hb_font_t* font) const;
    };
    CharMap(std::unique_ptr<hb_face_t, FaceDeleter> face,
            std::unique_ptr<hb_font_t, FontDeleter> font);

    std::unique_ptr<hb_face_t, FaceDeleter> face_;
    std::unique_ptr<hb_font_t, FontDeleter> font_;
};

}  // namespace ts::fonts
