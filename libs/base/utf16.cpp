/*
 * Decodes UTF-8 one code point at a time and records where each resulting unit's code point began.
 */
#include "base/utf16.hpp"

#include "base/utf8.hpp"

namespace ts::base {

Utf16Text to_utf16_with_offsets(std::string_view text) {
    Utf16Text out;
    // No code point takes more UTF-16 units than UTF-8 bytes, so the vectors need not grow.
    out.units.reserve(text.size());
    out.byte_offsets.reserve(text.size() + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t begin = pos;
        const char32_t c = next_code_point(text, pos);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D and its low ten,
            // 0x200, give DE00.
            out.units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            out.byte_offsets.insert(out.byte_offsets.end(), 2, begin);
        } else {
            out.units.push_back(static_cast<char16_t>(c));
            out.byte_offsets.push_back(begin);
        }
    }
    out.byte_offsets.push_back(text.size());
    return out;
}

}  // namespace ts::base
