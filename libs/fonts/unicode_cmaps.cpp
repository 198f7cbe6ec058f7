/*
 * Finds the code unit that a predefined horizontal Unicode CMap name stands for, and writes UTF-8
 * text in that unit. The kind returned for the name is what the encoder takes.
 */
#include "fonts/unicode_cmaps.hpp"

#include "base/utf8.hpp"

namespace ts::fonts {

namespace {

// High byte first: 0x20AC in two bytes becomes 20 AC.
void put_be(std::string& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

std::optional<UnicodeCmapKind> unicode_cmap_kind(std::string_view name) {
    if (!base::is_valid_utf8(name) || name.size() <= 2 || !name.starts_with("Uni") ||
        !name.ends_with("-H")) {
        return std::nullopt;
    }
    // Compares whole parts between hyphens. "UniJIS-UCS2-HW-H" matches at its second part;
    // "UniJIS-H" runs out of parts and gives nothing.
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = name.find('-', begin);
        const std::string_view part = name.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (part == "UCS2") return UnicodeCmapKind::Ucs2;
        if (part == "UTF16") return UnicodeCmapKind::Utf16;
        if (part == "UTF8") return UnicodeCmapKind::Utf8;
        if (part == "UTF32") return UnicodeCmapKind::Utf32;
        if (end == std::string_view::npos) return std::nullopt;
        begin = end + 1;
    }
}

std::string encode_for_unicode_cmap(UnicodeCmapKind kind, std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = base::next_code_point(text, pos);
        if (c == U'\t') c = U' ';
        switch (kind) {
            case UnicodeCmapKind::Ucs2:
                // UCS-2 has no surrogate pairs, so a character above U+FFFF becomes "?".
                put_be(out, c <= 0xFFFF ? c : U'?', 2);
                break;
            case UnicodeCmapKind::Utf16:
                if (c <= 0xFFFF) {
                    put_be(out, c, 2);
                } else {
                    // U+20000 leaves 0x10000, which splits into D840 and DC00.
                    put_be(out, 0xD800 + ((c - 0x10000) >> 10), 2);
                    put_be(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2);
                }
                break;
            case UnicodeCmapKind::Utf8:
                base::append_utf8(out, c);
                break;
            case UnicodeCmapKind::Utf32:
                put_be(out, c, 4);
                break;
        }
    }
    return out;
}

}  // namespace ts::fonts
