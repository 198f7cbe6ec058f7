#pragma once
// The face to draw a document font with when the font brings no glyphs of its
// own: a standard font by name or by descriptor flags, a built-in font, or
// nothing for CJK fonts without a face.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fonts/font_asset.hpp"
#include "fonts/standard_fonts.hpp"

namespace ts::fonts {

struct SubstituteQuery {
    std::string name;                     // base-font name without a subset tag
    std::optional<std::string> ordering;  // CIDSystemInfo /Ordering
    std::uint32_t flags = 0;              // FontDescriptor /Flags
    bool embedded = false;                // the font brings its own glyphs
};

struct SubstituteFont {
    enum class Kind { None, Standard, BuiltIn, NoFace };

    Kind kind = Kind::None;
    StandardFont standard = StandardFont::Helvetica;  // for Standard
    const FontAsset* asset = nullptr;                 // for BuiltIn
    // 0 none needed, 1 named standard font, 2 family hinted by the name,
    // 3 built-in font of that family, 5 CJK ordering without a face,
    // 6 chosen from the descriptor flags.
    std::uint8_t reason = 0;
};

SubstituteFont choose_substitute_font(const SubstituteQuery& query);

// The built-in fonts that serve Japanese, Regular styles first.
std::vector<const FontAsset*> bundled_japanese_fonts();

}  // namespace ts::fonts
