/*
 * Turns the raw bytes of a `name` table into a list of entries and answers lookups by name ID in
 * UTF-8. The constructor does all the bounds checking and keeps spans into the caller's bytes, so
 * those bytes must outlive the NameTable. Decoding waits until a lookup, which scans the entries
 * in table order. Language tags are kept in their own list, which entries refer to by index when
 * their English status is judged.
 */
#include "fonts/name_table.hpp"

#include <array>

#include "base/utf8.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

namespace {

constexpr std::uint16_t kPlatformUnicode = 0;
constexpr std::uint16_t kPlatformMacintosh = 1;
constexpr std::uint16_t kPlatformWindows = 3;
// Six 16-bit fields: platform, encoding, language, name ID, length, offset.
constexpr std::size_t kRecordSize = 12;
// Measured on the decoded UTF-8, not on the bytes in the table.
constexpr std::size_t kMaxNameBytes = 128;

// Mac OS Roman, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Strict: one bad unit rejects the whole text rather than leaving a replacement character. Empty
// input gives an empty string, not nullopt.
std::optional<std::string> decode_utf16be(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char32_t unit = read_u16(bytes, i);
        // A low surrogate met here has no high one before it, since a valid pair is consumed whole
        // below.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The high surrogate is the last unit, so there is nothing to pair it with.
            if (i + 4 > bytes.size()) return std::nullopt;
            const char32_t low = read_u16(bytes, i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            base::append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else {
            base::append_utf8(text, unit);
        }
    }
    return text;
}

std::string decode_mac_roman(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        // Bytes below 0x80 are ASCII; 0x8A takes table index 10, U+00E4.
        base::append_utf8(text, byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]);
    }
    return text;
}

// Matches "en" and "en-US" but not "eng"; the comparison is case-sensitive.
bool is_english_tag(std::optional<std::string> tag) {
    return tag && (*tag == "en" || tag->starts_with("en-"));
}

}  // namespace

std::optional<std::string> decode_name_text(std::uint16_t platform, std::uint16_t encoding,
                                            std::span<const std::uint8_t> bytes) {
    const bool utf16 =
        platform == kPlatformUnicode ||
        (platform == kPlatformWindows && (encoding == 0 || encoding == 1 || encoding == 10));
    if (utf16) return decode_utf16be(bytes);
    if (platform == kPlatformMacintosh && encoding == 0) return decode_mac_roman(bytes);
    return std::nullopt;
}

NameTable::NameTable(std::optional<std::span<const std::uint8_t>> table) {
    if (!table || table->size() < 6) return;
    const std::span<const std::uint8_t> bytes = *table;
    const std::uint16_t format = read_u16(bytes, 0);
    const std::size_t count = read_u16(bytes, 2);
    const std::size_t storage = read_u16(bytes, 4);
    const auto text_at = [&](std::size_t offset,
                             std::size_t length) -> std::optional<std::span<const std::uint8_t>> {
        // All three values come from 16-bit fields, so the sum cannot overflow.
        if (storage + offset + length > bytes.size()) return std::nullopt;
        return bytes.subspan(storage + offset, length);
    };
    std::size_t at = 6;
    // The count is only a claim: reading stops at the first record that does not fit, and the
    // entries before it are kept.
    for (std::size_t i = 0; i < count && at + kRecordSize <= bytes.size(); ++i, at += kRecordSize) {
        entries_.push_back({read_u16(bytes, at), read_u16(bytes, at + 2), read_u16(bytes, at + 4),
                            read_u16(bytes, at + 6),
                            text_at(read_u16(bytes, at + 10), read_u16(bytes, at + 8))});
    }
    // Format 1 adds language-tag records after the name records.
    if (format != 1 || at + 2 > bytes.size()) return;
    const std::size_t tag_count = read_u16(bytes, at);
    at += 2;
    for (std::size_t i = 0; i < tag_count && at + 4 <= bytes.size(); ++i, at += 4) {
        const auto tag = text_at(read_u16(bytes, at + 2), read_u16(bytes, at));
        // A tag outside the table is stored as empty instead of being skipped, because entries
        // find tags by position and a gap would shift the later ones.
        language_tags_.push_back(tag.value_or(std::span<const std::uint8_t>{}));
    }
}

std::optional<std::string> NameTable::decode_entry(const Entry& entry) {
    if (!entry.text) return std::nullopt;
    return decode_name_text(entry.platform, entry.encoding, *entry.text);
}

bool NameTable::is_english(const Entry& entry) const {
    // Values from 0x8000 up index the language tags on any platform: 0x8001 means the second tag.
    // Without such a tag the entry counts as not English.
    if (entry.language >= 0x8000) {
        const std::size_t index = entry.language - 0x8000u;
        if (index >= language_tags_.size()) return false;
        return is_english_tag(decode_utf16be(language_tags_[index]));
    }
    switch (entry.platform) {
        case kPlatformMacintosh:
            return entry.language == 0;
        case kPlatformWindows:
            // The low ten bits hold the primary language, so 0x0409 (US) and 0x0809 (UK) both
            // match.
            return (entry.language & 0x3FF) == 0x09;  // primary language: English
        default:
            return false;
    }
}

std::optional<std::string> NameTable::read_name(std::uint16_t name_id) const {
    const Entry* chosen = nullptr;
    for (const Entry& entry : entries_) {
        if (entry.name_id != name_id) continue;
        if (is_english(entry)) {
            chosen = &entry;
            break;
        }
        // Keeps the first entry as a fallback while the search for an English one goes on.
        if (!chosen) chosen = &entry;
    }
    if (!chosen) return std::nullopt;
    // The choice is final: if the chosen entry fails to decode, no other entry is tried.
    auto text = decode_entry(*chosen);
    if (!text || text->empty() || text->size() > kMaxNameBytes) return std::nullopt;
    return text;
}

std::string NameTable::joined_texts(std::uint16_t name_id) const {
    std::string joined;
    for (const Entry& entry : entries_) {
        if (entry.name_id != name_id) continue;
        const auto text = decode_entry(entry);
        // Texts joined so far are still returned, so the result may be partial.
        if (!text) break;
        joined += *text;
    }
    return joined;
}

}  // namespace ts::fonts
