#pragma once
// Shaping and glyph outlines with the built-in script fonts for Arabic,
// Hebrew and Thai. The build carries Noto Sans Arabic and Noto Sans Hebrew
// (Regular, from fonts-noto-core, SIL Open Font License) and no Thai face, so
// Thai answers as for an absent font; the overloads taking a font program run
// the same steps with a given font in place of the built-in one.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/glyph_outline.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

enum class ScriptFont { Arabic, Hebrew, Thai };

// ISO 15924 tag: "Arab", "Hebr" or "Thai".
std::string_view script_tag(ScriptFont script);

struct ClusterGlyph {
    std::uint32_t glyph = 0;
    double x = 0;  // em from the start of the cluster
    double y = 0;  // em
    bool operator==(const ClusterGlyph&) const = default;
};

struct ShapedCluster {
    std::vector<ClusterGlyph> glyphs;
    std::string text;
    double advance = 0;  // em
    ScriptFont script = ScriptFont::Arabic;
};

enum class ScriptFontError {
    NoFont,        // the built-in font of the script is absent
    MissingGlyph,  // a glyph is missing or its id is unusable
    TooComplex,    // the outline exceeds the glyph limits
};

// The built-in font program of a script; nothing when the build has none.
std::optional<FontProgram> builtin_script_font(ScriptFont script);

bool arabic_font_has_glyph(char32_t c);
bool hebrew_font_has_glyph(char32_t c);
bool thai_font_has_glyph(char32_t c);

std::expected<std::vector<ShapedCluster>, ScriptFontError> shape_with_script_font(
    std::string_view text, bool right_to_left, ScriptFont script);

std::expected<GlyphOutline, ScriptFontError> script_font_glyph(ScriptFont script,
                                                               std::uint32_t glyph);

// The same steps with the given program as the script's font.
bool script_font_has_glyph(std::optional<FontProgram> font, char32_t c);
std::expected<std::vector<ShapedCluster>, ScriptFontError> shape_with_script_font(
    std::optional<FontProgram> font, std::string_view text, bool right_to_left, ScriptFont script);
std::expected<GlyphOutline, ScriptFontError> script_font_glyph(std::optional<FontProgram> font,
                                                               std::uint32_t glyph);

}  // namespace ts::fonts
