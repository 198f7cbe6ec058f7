#pragma once
// Character classes that text capture, line assembly and the page text
// queries decide by.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/white_space.hpp"

namespace ts::text {

using base::is_white_space;
// The range tests are inline: line assembly asks them of every character of
// every glyph.
inline bool is_control_char(char32_t c);  // U+0000..U+001F and U+007F..U+009F
inline bool is_cjk_char(char32_t c);      // ideographs, kana, Hangul, full-width forms
// Khmer, Thai, Lao, Indic, Myanmar, combining marks
inline bool is_complex_script_char(char32_t c);
inline bool is_rtl_char(char32_t c);  // Hebrew, Arabic and the other right-to-left blocks
// The letters and marks of Hebrew, Arabic, Syriac, Thaana and N'Ko (U+0590 to
// U+07FF without the digits): right-to-left, neither white space nor
// numeric, and caseless. Told from the range, where the Unicode tables cost
// a call per character of every glyph of such a page.
inline bool is_plain_rtl_letter(char32_t c);
// White_Space, with the letters of most scripts (U+00A1 to U+167F, none of
// which is white space) told inline.
inline bool is_space_char(char32_t c);
bool is_numeric_char(char32_t c);     // any Unicode Numeric_Type
bool is_alphabetic_char(char32_t c);  // Unicode Alphabetic
// ASCII digits and letters, alphabetic characters above U+00A9 and numeric
// ones above U+00B1: what a whole-word search must not touch.
bool is_word_char(char32_t c);

// The code point at `pos`, which moves past it. ASCII and two-byte
// sequences are decoded here, inline: line assembly reads every glyph's text
// several times over.
inline char32_t next_char(std::string_view text, std::size_t& pos);

// The letter when the text is one plain right-to-left letter, two bytes
// long, as nearly every glyph of a Hebrew or Arabic page is; else 0.
inline char32_t one_rtl_letter(std::string_view text);
inline bool is_one_rtl_letter(std::string_view text) { return one_rtl_letter(text) != 0; }

// True when some character of the UTF-8 text satisfies the test.
template <typename Pred>
bool any_char(std::string_view text, Pred pred);

// True when the text holds a character that is not a control character.
bool has_non_control_char(std::string_view text);

std::u32string to_code_points(std::string_view utf8);

}  // namespace ts::text

#include "base/utf8.hpp"

inline bool ts::text::is_control_char(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

inline bool ts::text::is_cjk_char(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3134F) || (c >= 0x1100 && c <= 0x11FF);
}

inline bool ts::text::is_complex_script_char(char32_t c) {
    return (c >= 0x1780 && c <= 0x17FF) || (c >= 0x0E00 && c <= 0x0EFF) ||
           (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0DFF) ||
           (c >= 0x1000 && c <= 0x109F);
}

inline bool ts::text::is_rtl_char(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

inline bool ts::text::is_plain_rtl_letter(char32_t c) {
    if (c < 0x0590 || c > 0x07FF) return false;
    return !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9) &&
           !(c >= 0x07C0 && c <= 0x07C9);
}

inline bool ts::text::is_space_char(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    if (c > 0xA0 && c < 0x1680) return false;
    return is_white_space(c);
}

inline char32_t ts::text::next_char(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // A valid two-byte sequence (Latin, Greek, Cyrillic, Hebrew, Arabic) is
    // decoded here too; anything else as the full decoder does.
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[pos + 1]);
        if ((next & 0xC0) == 0x80) {
            pos += 2;
            return (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
        }
    }
    return base::next_code_point(text, pos);
}

inline char32_t ts::text::one_rtl_letter(std::string_view text) {
    // U+0590 to U+07FF are the two-byte sequences led by D6 to DF; anything
    // else, malformed sequences included, is no such letter. Of those, per
    // lead byte, the low six bits of the second byte that give no plain
    // letter: U+0580 to U+058F and the three runs of ten digits. One look-up
    // where is_plain_rtl_letter takes four range tests; the test of
    // one_rtl_letter compares the two on every two-byte text.
    static constexpr std::uint64_t kNonLetters[10] = {
        0xFFFF,                      // D6: U+0580 to U+058F
        0, 0,                        // D7, D8
        std::uint64_t{0x3FF} << 32,  // D9: U+0660 to U+0669
        0,                           // DA
        std::uint64_t{0x3FF} << 48,  // DB: U+06F0 to U+06F9
        0, 0, 0,                     // DC to DE
        0x3FF,                       // DF: U+07C0 to U+07C9
    };
    if (text.size() != 2) return 0;
    const unsigned lead = static_cast<unsigned char>(text[0]) - 0xD6u;
    const unsigned low = static_cast<unsigned char>(text[1]) ^ 0x80u;  // continuation bits
    if (lead >= 10 || low > 0x3F || ((kNonLetters[lead] >> low) & 1) != 0) return 0;
    return (static_cast<char32_t>(lead + 0x16) << 6) | low;
}

template <typename Pred>
bool ts::text::any_char(std::string_view text, Pred pred) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (pred(next_char(text, pos))) return true;
    }
    return false;
}
