/*
 * Converts between the bytes a font's strings hold and the characters they show. For reading,
 * split_codes cuts a string into codes, code_cid maps a code to its CID and char_width finds its
 * width. For writing, encode_with_font collects a code for each character from the font's
 * char_codes map and its ToUnicode ranges, then writes the bytes. Codes taken from ranges must
 * first pass code_encodes_char, which relies on the same CID and width lookups as reading. No
 * state is kept between calls; everything comes from the font.
 */
#include "fonts/char_codes.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::fonts {

namespace {

// Lists up to this size are scanned; longer ones go through the font's index.
constexpr std::size_t kScanLimit = 16;

// Each byte is compared with its own bounds, not the code as one number. In a range from 8140 to
// 9FFC, the bytes 82 30 do not match because 30 is below 40. The caller must ensure that
// range.length bytes remain at pos.
bool range_holds(const CodespaceRange& range, std::string_view bytes, std::size_t pos) {
    if (range.low.size() < range.length || range.high.size() < range.length) return false;
    for (std::size_t j = 0; j < range.length; ++j) {
        const auto b = static_cast<unsigned char>(bytes[pos + j]);
        if (b < static_cast<unsigned char>(range.low[j]) ||
            b > static_cast<unsigned char>(range.high[j])) {
            return false;
        }
    }
    return true;
}

// The first matching range wins, so list order matters where ranges overlap. With no match the
// first range's length is used, even if fewer bytes remain; split_codes cuts it down.
std::uint64_t code_length_at(const CodeSpace& space, std::string_view bytes, std::size_t pos) {
    if (const auto fixed = fixed_code_length(space)) return *fixed;
    const std::size_t left = bytes.size() - pos;
    for (const CodespaceRange& range : space.ranges) {
        if (range.length <= left && range_holds(range, bytes, pos)) return range.length;
    }
    return space.ranges.empty() ? 1 : space.ranges.front().length;
}

// The first list entry holding the value: by scan for short or unindexed
// lists, else through the index.
template <class List, class Holds>
std::optional<std::size_t> first_holding(const List& list, const RangeIndex* index,
                                         std::uint32_t value, Holds holds) {
    // An index built from a list of another size is ignored, since its positions might not fit
    // this list.
    if (list.size() > kScanLimit && index && index->source_size() == list.size()) {
        return index->find(value);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (holds(list[i], value)) return i;
    }
    return std::nullopt;
}

const RangeIndex* cid_index(const PdfFont& font) {
    return font.range_index ? &font.range_index->cid_ranges : nullptr;
}
const RangeIndex* width_index(const PdfFont& font) {
    return font.range_index ? &font.range_index->width_ranges : nullptr;
}

std::optional<double> listed_cid_width(const PdfFont& font, std::uint32_t cid) {
    // A width given for the single CID takes precedence over one given for a range.
    if (auto it = font.cid_widths.find(cid); it != font.cid_widths.end()) return it->second;
    const auto range = first_holding(
        font.width_ranges, width_index(font), cid,
        [](const WidthRange& r, std::uint32_t v) { return r.first_cid <= v && v <= r.last_cid; });
    if (range) return font.width_ranges[*range].width;
    return std::nullopt;
}

bool covered_by_widths(const PdfFont& font, std::uint32_t code) {
    // The lower bound is tested first so that the subtraction cannot go below zero.
    return font.first_char <= code && code - font.first_char < font.widths.size();
}

std::string utf8_of(char32_t c) {
    std::string text;
    base::append_utf8(text, c);
    return text;
}

// For U+FFFD: the lowest code of the range whose unit reads as U+FFFD (the
// unit itself or a surrogate) and that encodes it. Offsets outside those units
// are skipped in jumps, so a range costs at most a few thousand tests.
std::optional<std::uint32_t> replacement_char_code(const PdfFont& font, const UnicodeRange& range) {
    // The caller must have dropped ranges whose last code is below the first, or this subtraction
    // would wrap. The 64-bit offset can step past the largest 32-bit span, so the loop ends.
    const std::uint64_t span = range.last_code - range.first_code;
    std::uint64_t offset = 0;
    while (offset <= span) {
        const std::uint32_t unit = (range.destination[0] + offset) & 0xFFFF;
        if (unit < 0xD800) {
            // Each jump lands on the next unit worth testing: from unit 0x0041 it adds 0xD7BF and
            // reaches 0xD800.
            offset += 0xD800 - unit;
        } else if (unit > 0xDFFF && unit < 0xFFFD) {
            offset += 0xFFFD - unit;
        } else if (unit > 0xFFFD) {
            offset += 0x10000 - unit;
        } else {
            const std::uint32_t code = range.first_code + static_cast<std::uint32_t>(offset);
            if (code_encodes_char(font, code, base::kReplacementChar)) return code;
            ++offset;
        }
    }
    return std::nullopt;
}

// The code a range gives the character, when the character falls inside it.
std::optional<std::uint32_t> range_code(const PdfFont& font, const UnicodeRange& range,
                                        char32_t c) {
    std::uint16_t offset = 0;
    // Two units are a surrogate pair, of which only the low one advances along the range. With
    // destination D835 DC00, U+1D403 splits into D835 and DC03, so its offset is 3.
    if (range.destination.size() == 2) {
        if (c <= 0xFFFF) return std::nullopt;
        const std::uint32_t v = c - 0x10000;
        const auto high = static_cast<std::uint16_t>(0xD800 + (v >> 10));
        const auto low = static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF));
        if (high != range.destination[0]) return std::nullopt;
        offset = static_cast<std::uint16_t>(low - range.destination[1]);
    } else if (range.destination.size() == 1) {
        if (c > 0xFFFF) return std::nullopt;
        if (c == base::kReplacementChar) return replacement_char_code(font, range);
        // A character below the destination wraps to a large offset: 0x40 against 0x41 gives
        // 0xFFFF. The span check below rejects that for shorter ranges.
        offset = static_cast<std::uint16_t>(c - range.destination[0]);
    } else {
        return std::nullopt;
    }
    if (offset > range.last_code - range.first_code) return std::nullopt;
    const std::uint32_t code = range.first_code + offset;
    // Falling inside the range is not enough: the code must also read back as this character and
    // be usable in the font.
    if (!code_encodes_char(font, code, c)) return std::nullopt;
    return code;
}

std::vector<char32_t> decode_text(std::string_view text) {
    std::vector<char32_t> chars;
    chars.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) chars.push_back(base::next_code_point(text, pos));
    return chars;
}

}  // namespace

std::optional<char32_t> single_char(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t pos = 0;
    const char32_t c = base::next_code_point(text, pos);
    // Bytes left over mean that the text holds more than one character.
    if (pos != text.size()) return std::nullopt;
    return c;
}

std::vector<CharCode> split_codes(const PdfFont& font, std::string_view bytes) {
    std::vector<CharCode> codes;
    codes.reserve(font.code_space.kind == CodeSpace::Kind::OneByte ? bytes.size()
                                                                   : bytes.size() / 2 + 1);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::uint64_t wanted = code_length_at(font.code_space, bytes, pos);
        // At least one byte is taken, so the loop always advances, and at most what remains. With
        // two-byte codes, 01 02 03 gives 0x0102 of length 2 and then 0x03 of length 1.
        const std::size_t length =
            static_cast<std::size_t>(std::clamp<std::uint64_t>(wanted, 1, bytes.size() - pos));
        std::uint32_t value = 0;
        for (std::size_t j = 0; j < length; ++j) {
            value = (value << 8) | static_cast<unsigned char>(bytes[pos + j]);
        }
        codes.push_back({value, length});
        pos += length;
    }
    return codes;
}

std::optional<std::uint32_t> code_cid(const PdfFont& font, std::uint32_t code) {
    // Without ranges the code itself is the CID.
    if (font.cid_ranges.empty()) return code;
    const auto range = first_holding(
        font.cid_ranges, cid_index(font), code,
        [](const CidRange& r, std::uint32_t v) { return r.first_code <= v && v <= r.last_code; });
    if (!range) return std::nullopt;
    const CidRange& r = font.cid_ranges[*range];
    // The sum is formed in 64 bits so that it stops at 0xFFFFFFFF instead of wrapping to a low
    // CID.
    const std::uint64_t cid = std::uint64_t{r.first_cid} + (code - r.first_code);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(cid, 0xFFFFFFFFu));
}

double char_width(const PdfFont& font, std::uint32_t code) {
    if (font.composite) {
        // A code that no range maps is measured as CID 0.
        const std::uint32_t cid = code_cid(font, code).value_or(0);
        return listed_cid_width(font, cid).value_or(font.default_width) * font.scale;
    }
    if (covered_by_widths(font, code)) return font.widths[code - font.first_char] * font.scale;
    // The bound on code protects the table index. Table widths are in thousandths, so 500 gives
    // 0.5, and a zero entry falls through to the default width.
    if (font.standard_font && code <= 255) {
        const std::uint16_t width = standard_font_widths(*font.standard_font)[code];
        if (width != 0) return width / 1000.0;
    }
    return font.default_width * font.scale;
}

bool code_encodes_char(const PdfFont& font, std::uint32_t code, char32_t c) {
    const auto text = tounicode_lookup(font.to_unicode, code);
    // The whole text must match, so a code that reads as fi does not encode f.
    if (!text || *text != utf8_of(c)) return false;
    if (!font.composite) {
        // An empty glyph set rules nothing out; white space passes even when its code is not in
        // the set.
        if (!font.glyph_set.empty() && !bit_set_contains(font.glyph_set, code) &&
            !base::is_white_space(c)) {
            return false;
        }
        if (covered_by_widths(font, code)) {
            // A zero width counts as a missing glyph, except at code 32. Codes outside the widths
            // array pass only if the font lists no widths and is not a subset.
            return font.widths[code - font.first_char] > 0 || code == 32;
        }
        return font.widths.empty() && !font.subset;
    }
    const auto cid = code_cid(font, code);
    // CID 0 is refused even if its text matches, as it stands for the missing glyph.
    if (!cid || *cid == 0) return false;
    // The evidence is tried in order: a listed width is enough, then a font that is not a subset
    // is accepted, then the glyph set decides if there is one.
    if (listed_cid_width(font, *cid)) return true;
    if (!font.subset) return true;
    if (!font.glyph_set.empty()) return bit_set_contains(font.glyph_set, *cid);
    return font.has_default_width;
}

std::optional<std::string> encode_with_font(const PdfFont& font, std::string_view text) {
    const std::vector<char32_t> chars = decode_text(text);
    std::vector<char32_t> distinct;
    std::unordered_set<char32_t> seen;
    for (const char32_t c : chars) {
        // Every range is tested against every character below, so repeated characters are dropped
        // first.
        if (seen.insert(c).second) distinct.push_back(c);
    }

    std::unordered_map<char32_t, std::uint32_t> codes;
    for (const char32_t c : distinct) {
        if (auto it = font.char_codes.find(c); it != font.char_codes.end()) {
            insert_lowest_code(codes, c, it->second);
        }
    }
    for (const UnicodeRange& range : font.to_unicode.ranges) {
        if (range.last_code < range.first_code) continue;
        for (const char32_t c : distinct) {
            if (auto code = range_code(font, range, c)) insert_lowest_code(codes, c, *code);
        }
    }

    // Codes are 32-bit values, so four bytes suffice and the shift below never exceeds 24.
    const auto width = static_cast<unsigned>(std::clamp<std::uint64_t>(font.code_length, 1, 4));
    std::string bytes;
    bytes.reserve(chars.size() * width);
    for (const char32_t c : chars) {
        const auto it = codes.find(c);
        // One character without a code fails the whole text, so no partial string is returned.
        // Empty text gives an empty string.
        if (it == codes.end()) return std::nullopt;
        // The high byte goes first, the order split_codes reads: 0x0102 at width 2 becomes 01 02.
        for (unsigned i = width; i-- > 0;) {
            bytes.push_back(static_cast<char>((it->second >> (8 * i)) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace ts::fonts
