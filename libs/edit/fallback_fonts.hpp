#pragma once
// Fonts for replacement text the paragraph's font cannot show: the Latin
// standard fonts for WinAnsi text, and Type3 fonts drawn from the outlines
// of a built-in fallback face for the rest. Hebrew is always refused.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "edit/added_content.hpp"
#include "edit/edit_error.hpp"
#include "fonts/font_asset.hpp"

namespace ts::edit {

// Glyphs per Type3 font: codes 1 to 240.
inline constexpr std::size_t kFallbackGlyphsPerFont = 240;

struct FallbackCode {
    std::size_t font = 0;
    std::uint8_t code = 0;
    friend bool operator==(const FallbackCode&, const FallbackCode&) = default;
};

struct FallbackFontSet {
    std::vector<std::string> font_names;                // resource names, font index = position
    std::vector<std::pair<char32_t, double>> advances;  // em, in order of first use
    std::string family;
    std::map<char32_t, FallbackCode> codes;
};

struct GlyphProcedure {
    std::string text;
    double advance = 0;  // em
};

StandardFamily standard_family_of(std::string_view font_name);

// A character other than TAB without a WinAnsi code.
bool has_non_win_ansi_char(std::string_view text);

// Adds the Type3 fonts for the text's characters to `fonts` (the page's Font
// dictionary, which the caller writes back) and their objects to the
// document. Nothing is added on failure.
EditResult<FallbackFontSet> build_fallback_font_set(cos::Document& document, cos::Dictionary& fonts,
                                                    std::string_view text);
// The same with the given faces instead of the built-in ones.
EditResult<FallbackFontSet> build_fallback_font_set(cos::Document& document, cos::Dictionary& fonts,
                                                    std::string_view text,
                                                    std::span<const fonts::FontAsset* const> faces);

EditResult<GlyphProcedure> fallback_glyph_procedure(const fonts::FontAsset& face, char32_t c);

// The ToUnicode CMap of a Type3 font whose code i + 1 shows chars[i].
std::string fallback_to_unicode(std::span<const char32_t> chars);

struct FallbackRun {
    std::string font_name;
    std::string codes;
    friend bool operator==(const FallbackRun&, const FallbackRun&) = default;
};

// None when a character has no code in the set.
std::optional<std::vector<FallbackRun>> encode_with_fallback_fonts(const FallbackFontSet& set,
                                                                   std::string_view text);

EditError japanese_fallback_missing_error();

}  // namespace ts::edit
