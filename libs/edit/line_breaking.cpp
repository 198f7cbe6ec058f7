/*
 * Decides from fixed tables of code point ranges where a line may break and which characters added
 * text can draw. Break decisions look only at the two neighbouring characters, so a caller can
 * walk a word pair by pair. The text queries decode UTF-8 one code point at a time and stop at the
 * first hit.
 */
#include "edit/line_breaking.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.hpp"
#include "fonts/script_fonts.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

using Range = std::pair<char32_t, char32_t>;

// Both ends of a range count as inside. The scan is linear and needs no sorted table; kNoStart is
// not in order.
template <std::size_t N>
bool in_ranges(const std::array<Range, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& r) { return c >= r.first && c <= r.second; });
}

// Hangul syllables (from U+AC00) are not listed, so no break is allowed between two of them and
// such text wraps at its spaces.
constexpr std::array<Range, 10> kWide{{{0x2E80, 0x2FDF},
                                       {0x3000, 0x303F},
                                       {0x3040, 0x30FF},
                                       {0x3190, 0x31FF},
                                       {0x3400, 0x4DBF},
                                       {0x4E00, 0x9FFF},
                                       {0xF900, 0xFAFF},
                                       {0xFE30, 0xFE4F},
                                       {0xFF00, 0xFFEF},
                                       {0x20000, 0x3FFFD}}};

// Characters that may not begin a line.
constexpr auto kNoStart = std::to_array<Range>({
    {'!', '!'},       {'%', '%'},       {')', ')'},       {',', ','},       {'.', '.'},
    {':', ':'},       {';', ';'},       {'?', '?'},       {']', ']'},       {'}', '}'},
    {0xB0, 0xB0},     {0xBB, 0xBB},     {0x2010, 0x2010}, {0x2013, 0x2013}, {0x2019, 0x2019},
    {0x201D, 0x201D}, {0x2030, 0x2030}, {0x203C, 0x203C}, {0x2047, 0x2049}, {0x2103, 0x2103},
    {0x3000, 0x3003}, {0x3005, 0x3006}, {0x3009, 0x3009}, {0x300B, 0x300B}, {0x300D, 0x300D},
    {0x300F, 0x300F}, {0x3011, 0x3011}, {0x3015, 0x3015}, {0x3017, 0x3017}, {0x3019, 0x3019},
    {0x301C, 0x301C}, {0x301E, 0x301F}, {0x303B, 0x303B}, {0x3041, 0x3041}, {0x3043, 0x3043},
    {0x3045, 0x3045}, {0x3047, 0x3047}, {0x3049, 0x3049}, {0x3063, 0x3063}, {0x3083, 0x3083},
    {0x3085, 0x3085}, {0x3087, 0x3087}, {0x308E, 0x308E}, {0x3095, 0x3096}, {0x30A1, 0x30A1},
    {0x30A3, 0x30A3}, {0x30A5, 0x30A5}, {0x30A7, 0x30A7}, {0x30A9, 0x30A9}, {0x30C3, 0x30C3},
    {0x30E3, 0x30E3}, {0x30E5, 0x30E5}, {0x30E7, 0x30E7}, {0x30EE, 0x30EE}, {0x30F5, 0x30F6},
    {0x31F0, 0x31FF}, {0x309B, 0x309E}, {0x30A0, 0x30A0}, {0x30FB, 0x30FE}, {0xFF01, 0xFF01},
    {0xFF05, 0xFF05}, {0xFF09, 0xFF09}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0E}, {0xFF1A, 0xFF1B},
    {0xFF1F, 0xFF1F}, {0xFF3D, 0xFF3D}, {0xFF5D, 0xFF5E}, {0xFF60, 0xFF61}, {0xFF63, 0xFF65},
    {0xFF67, 0xFF70}, {0xFF9E, 0xFF9F},
});

// Characters that may not end a line.
constexpr auto kNoEnd = std::to_array<Range>({
    {'$', '$'},       {'(', '('},       {'[', '['},       {'{', '{'},       {0xA3, 0xA3},
    {0xA5, 0xA5},     {0xAB, 0xAB},     {0x2018, 0x2018}, {0x201C, 0x201C}, {0x20AC, 0x20AC},
    {0x3008, 0x3008}, {0x300A, 0x300A}, {0x300C, 0x300C}, {0x300E, 0x300E}, {0x3010, 0x3010},
    {0x3014, 0x3014}, {0x3016, 0x3016}, {0x3018, 0x3018}, {0x301D, 0x301D}, {0xFF04, 0xFF04},
    {0xFF08, 0xFF08}, {0xFF3B, 0xFF3B}, {0xFF5B, 0xFF5B}, {0xFF5F, 0xFF5F}, {0xFF62, 0xFF62},
    {0xFFE1, 0xFFE1}, {0xFFE5, 0xFFE5},
});

// The last range stops at U+FEFC, which keeps U+FEFF, the byte order mark, from counting as a
// letter.
constexpr std::array<Range, 5> kArabic{
    {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x0870, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFC}}};

bool drawable_in_added_text(char32_t c) {
    // Tabs and Arabic letters pass without a glyph lookup.
    if (c == U'\t' || is_arabic_letter(c)) return true;
    // The Thai face alone decides for this block; a code it has no glyph for is refused without
    // trying WinAnsi.
    if (c >= 0x0E00 && c <= 0x0E7F) return fonts::thai_font_has_glyph(c);
    return fonts::win_ansi_code(c).has_value();
}

}  // namespace

bool can_break_between(char32_t previous, char32_t next) {
    // One wide neighbour is enough: a break may fall between "a" and U+6F22, but not between "a"
    // and "b".
    if (!in_ranges(kWide, previous) && !in_ranges(kWide, next)) return false;
    // The two punctuation tables override the wide rule. U+6F22 followed by the full stop U+3002
    // stays together, as the stop lies in the range U+3000 to U+3003 of kNoStart.
    if (in_ranges(kNoStart, next)) return false;
    // Likewise the opening bracket U+300C stays with the character after it.
    if (in_ranges(kNoEnd, previous)) return false;
    return true;
}

// U+061C lies inside the first Arabic range, so it has to be excluded by hand.
bool is_arabic_letter(char32_t c) { return c != 0x061C && in_ranges(kArabic, c); }

bool has_arabic_letters(std::string_view text) {
    // next_code_point moves pos past the character it decodes, which is why the loop has no step
    // of its own.
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_arabic_letter(base::next_code_point(text, pos))) return true;
    }
    return false;
}

std::optional<char32_t> first_undrawable_added_text_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        // Line feeds separate lines and are not drawn, so they need no glyph.
        if (c == U'\n') continue;
        if (!drawable_in_added_text(c)) return c;
    }
    return std::nullopt;
}

}  // namespace ts::edit
