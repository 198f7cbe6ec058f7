/*
 * Turns UTF-8 text into contours along one baseline, measured in em. The text is decoded and its
 * length checked before the two built-in fonts are loaded; each character is then drawn from the
 * signature font or, if that lacks it, from the fallback. One OutlinePen runs through the whole
 * text: it gathers the contours, its origin adds up the advances and ends as the width, and its
 * point budget covers all characters together.
 */
#include "fonts/text_outline.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/utf8.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/char_map.hpp"

namespace ts::fonts {

namespace {

constexpr std::size_t kMaxCharacters = 256;
constexpr std::uint64_t kTextPointBudget = 262144;
// Fallback glyphs lean like the handwriting around them.
constexpr double kFallbackSkew = 0.21;
constexpr double kMinFallbackRatio = 0.5;
constexpr double kMaxFallbackRatio = 2.0;
// Bit 7 of fsSelection in the OS/2 table.
constexpr std::uint16_t kUseTypoMetrics = 1u << 7;

struct LoadedFont {
    SfntTables tables;
    FreetypeFace face;
    CharMap char_map;
    double scale;  // em per font unit
};

std::optional<LoadedFont> load(FontProgram program) {
    auto face = FreetypeFace::open(program);
    auto char_map = CharMap::open(program);
    if (!face || !char_map) return std::nullopt;
    const std::uint32_t units = face->units_per_em();
    // A font that states 0 units per em gets scale 1, which avoids a division by zero.
    return LoadedFont{SfntTables(program), std::move(*face), std::move(*char_map),
                      1.0 / (units == 0 ? 1 : units)};
}

// OS/2 sCapHeight, present from table version 2 on.
std::optional<double> cap_height(const LoadedFont& font) {
    const auto os2 = font.tables.data(sfnt_tag("OS/2"));
    // The field takes bytes 88 and 89, so the table must have at least 90.
    if (!os2 || os2->size() < 90 || read_u16(*os2, 0) < 2) return std::nullopt;
    return read_i16(*os2, 88);
}

// Ascent and descent in font units: the typographic ones of OS/2 when the font
// asks for them, else those of hhea.
std::pair<double, double> vertical_metrics(const LoadedFont& font) {
    const auto os2 = font.tables.data(sfnt_tag("OS/2"));
    // The flags are at 62 and the two metrics at 68 and 70, so 72 bytes cover all three reads.
    if (os2 && os2->size() >= 72 && (read_u16(*os2, 62) & kUseTypoMetrics) != 0) {
        return {read_i16(*os2, 68), read_i16(*os2, 70)};
    }
    const auto hhea = font.tables.data(sfnt_tag("hhea"));
    if (hhea && hhea->size() >= 8) return {read_i16(*hhea, 4), read_i16(*hhea, 6)};
    return {0, 0};
}

// Scales the fallback so that its capitals are as high as the signature font's. Capitals of 500
// units in 1000 (0.5 em) against 1400 in 2000 (0.7 em) give about 0.71; 0.2 em against 0.7 em
// gives 0.29, which is raised to 0.5. Without a positive cap height in both fonts the ratio is 1.
double fallback_ratio(const LoadedFont& signature, const LoadedFont& fallback) {
    const auto signature_cap = cap_height(signature);
    const auto fallback_cap = cap_height(fallback);
    if (!signature_cap || !fallback_cap || *signature_cap <= 0 || *fallback_cap <= 0) return 1;
    const double ratio = (*signature_cap * signature.scale) / (*fallback_cap * fallback.scale);
    if (!std::isfinite(ratio)) return 1;
    return std::clamp(ratio, kMinFallbackRatio, kMaxFallbackRatio);
}

// Draws the character's glyph at the pen's origin and moves the origin past
// it; false when the font does not map the character.
bool draw_char(const LoadedFont& font, char32_t c, double scale, double skew, OutlinePen& pen) {
    const std::uint32_t glyph = font.char_map.glyph(c);
    if (glyph == 0) return false;
    // Set for each character, since the font, and with it scale and skew, can change from one to
    // the next.
    pen.scale = scale;
    pen.skew = skew;
    draw_glyph(font.face, glyph, pen);
    // Uses the same scale as the outline: an advance of 600 units at 1/1000 moves the origin by
    // 0.6 em. A glyph without an advance moves it by nothing.
    pen.origin += static_cast<double>(font.face.advance(glyph).value_or(0)) * scale;
    return true;
}

}  // namespace

TextOutline text_outline_paths(std::string_view text) {
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        // Tested before the push, so 256 characters pass and a 257th empties the result. The loop
        // has no step of its own: next_code_point moves `pos`.
        if (chars.size() == kMaxCharacters) return {};
        chars.push_back(base::next_code_point(text, pos));
    }
    const auto signature = load(signature_font_program());
    const auto fallback = load(fallback_font_program());
    // Both fonts must load, even for text the signature font covers alone.
    if (!signature || !fallback) return {};
    const double fallback_scale = fallback->scale * fallback_ratio(*signature, *fallback);

    OutlinePen pen;
    pen.budget = kTextPointBudget;
    for (const char32_t c : chars) {
        if (!draw_char(*signature, c, signature->scale, 0, pen)) {
            // The result is ignored: when this font lacks the character too, nothing is drawn and
            // the origin stays.
            draw_char(*fallback, c, fallback_scale, kFallbackSkew, pen);
        }
    }
    // Too many points drop the whole text, so a caller never gets a name cut short.
    if (pen.overflow) return {};
    const auto [ascent, descent] = vertical_metrics(*signature);
    return {std::move(pen.contours), pen.origin, ascent * signature->scale,
            descent * signature->scale};
}

}  // namespace ts::fonts
