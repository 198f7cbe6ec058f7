/*
 * Turns the bytes of a text file of unknown encoding into UTF-8. A byte order mark decides first,
 * then a check for valid UTF-8, and what is left is read as windows-1252 or windows-1254, chosen
 * once for the whole file by the letters found in it.
 */
#include "create/text_decode.hpp"

#include <string_view>

#include "base/utf8.hpp"

namespace ts::create {

namespace {

// windows-1252 from 0x80 to 0x9F; the holes map to the C1 controls.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80 to 0x9F the byte value is already the code point.
char32_t from_1252(std::uint8_t b) { return b >= 0x80 && b <= 0x9F ? kHigh1252[b - 0x80] : b; }

// windows-1254 is windows-1252 but for the Turkish letters and two holes.
char32_t from_1254(std::uint8_t b) {
    switch (b) {
        case 0x8E:
            return 0x008E;
        case 0x9E:
            return 0x009E;
        case 0xD0:
            return 0x011E;
        case 0xDD:
            return 0x0130;
        case 0xDE:
            return 0x015E;
        case 0xF0:
            return 0x011F;
        case 0xFD:
            return 0x0131;
        case 0xFE:
            return 0x015F;
        default:
            return from_1252(b);
    }
}

// The six Turkish bytes are Icelandic letters in windows-1252, so one alone is ambiguous. A single
// acute vowel anywhere rules Turkish out: F0 by itself reads as ğ, but with an E1 in the file it
// stays ð.
bool looks_turkish(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kTurkish = "\xD0\xDD\xDE\xF0\xFD\xFE";
    constexpr std::string_view kAcute = "\xC1\xCD\xD3\xDA\xE1\xED\xF3\xFA";
    bool turkish = false;
    for (const std::uint8_t b : bytes) {
        if (kAcute.find(static_cast<char>(b)) != std::string_view::npos) return false;
        turkish = turkish || kTurkish.find(static_cast<char>(b)) != std::string_view::npos;
    }
    return turkish;
}

std::string decode_utf16(std::span<const std::uint8_t> bytes, bool big_endian) {
    std::string out;
    const auto unit = [&](std::size_t i) -> char32_t {
        return big_endian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    };
    std::size_t i = 0;
    // Needs two bytes for a unit, so a lone last byte is left for the check after the loop.
    while (i + 1 < bytes.size()) {
        const char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                base::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // After an unpaired high surrogate only that unit has been consumed, so the next one is
        // still decoded on its own.
        base::append_utf8(out, u >= 0xD800 && u <= 0xDFFF ? base::kReplacementChar : u);
    }
    if (i < bytes.size()) base::append_utf8(out, base::kReplacementChar);  // an odd last byte
    return out;
}

}  // namespace

std::string decode_text_file(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Must precede the validity check, which would otherwise let the mark through into the text.
    if (text.starts_with("\xEF\xBB\xBF")) return base::utf8_lossy(text.substr(3));
    if (text.starts_with("\xFF\xFE")) return decode_utf16(bytes.subspan(2), false);
    if (text.starts_with("\xFE\xFF")) return decode_utf16(bytes.subspan(2), true);
    // Plain ASCII ends here too, unchanged. UTF-16 is recognised only by its mark.
    if (base::is_valid_utf8(text)) return std::string(text);
    const bool turkish = looks_turkish(bytes);
    std::string out;
    for (const std::uint8_t b : bytes)
        base::append_utf8(out, turkish ? from_1254(b) : from_1252(b));
    return out;
}

}  // namespace ts::create
