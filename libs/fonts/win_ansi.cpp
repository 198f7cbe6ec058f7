/*
 * Encodes text as WinAnsi bytes, finds characters that have no code, and builds the message and
 * the PDF string syntax around them. The same lookup, win_ansi_code, serves both the encoder and
 * the search, so they agree on what can be written. They differ on LF and CR: the search skips
 * them, but the encoder turns them into "?", so lines have to be split before encoding.
 */
#include "fonts/win_ansi.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cstdio>

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

// The characters that WinAnsi places at 0x80-0x9F; 0 where it places none.
constexpr std::array<char16_t, 32> kHighCodes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool is_printable(char32_t c) {
    // Tested first because the plain space belongs to the space separators refused below; U+00A0,
    // in the same category, does count as non-printing.
    if (c == U' ') return true;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::optional<std::uint8_t> win_ansi_code(char32_t c) {
    // In these two ranges the code equals the character.
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    // Zero marks the gaps in the table, so without this test NUL would match the gap at index 1
    // and return 0x81.
    if (c == 0 || c > 0xFFFF) return std::nullopt;
    for (std::size_t i = 0; i < kHighCodes.size(); ++i) {
        // The position gives the code: U+2022 is at index 21, so it becomes 0x95.
        if (kHighCodes[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::string encode_win_ansi(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (c == U'\t') {
            out.push_back(' ');
        } else {
            out.push_back(static_cast<char>(win_ansi_code(c).value_or('?')));
        }
    }
    return out;
}

std::optional<char32_t> first_unencodable_char(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (c != U'\t' && c != U'\n' && c != U'\r' && !win_ansi_code(c)) return c;
    }
    return std::nullopt;
}

std::string escape_char(char32_t c) {
    switch (c) {
        case U'\0':
            return "\\0";
        case U'\t':
            return "\\t";
        case U'\n':
            return "\\n";
        case U'\r':
            return "\\r";
        case U'"':
            return "\\\"";
        case U'\'':
            return "\\'";
        case U'\\':
            return "\\\\";
        default:
            break;
    }
    const bool extends =
        c > 0x2FF && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND);
    if (extends || !is_printable(c)) {
        // Eight hex digits, the four characters around them and the NUL take 13 bytes at most.
        char escaped[16];
        std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
        return escaped;
    }
    std::string out;
    base::append_utf8(out, c);
    return out;
}


std::string unencodable_char_message(char32_t c, std::string_view place) {
    char code[16];
    // Pads to four digits, so U+0141 is not shown as U+141.
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
    return "the standard fonts can't draw \"" + escape_char(c) + "\" (U+" + code + ") in " +
           std::string(place) + "; only Western European characters can be written there for now";
}

// Works on bytes that are already encoded. A raw CR inside a PDF literal string is read as LF, so
// line ends have to be escaped to survive; parentheses are escaped even when they balance.
std::string literal_string(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out.push_back('(');
    for (const char b : bytes) {
        switch (b) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(b);
                break;
            default:
                out.push_back(b);
        }
    }
    out.push_back(')');
    return out;
}

}  // namespace ts::fonts
