#pragma once
// A font's code-to-text knowledge: ToUnicode single codes and ranges, an index
// that finds the range covering a code quickly, and the simple font's
// encoding as the last resort.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ts::fonts {

// One ToUnicode range whose destination is a single string.
struct UnicodeRange {
    std::vector<std::uint16_t> destination;  // UTF-16 code units
    std::uint32_t first_code = 0;
    std::uint32_t last_code = 0;
    std::uint32_t sequence = 0;  // position among all definitions of the font
};

struct UnicodeSegment {
    std::uint64_t start = 0;
    std::optional<std::uint32_t> range;  // index into `ranges`
};

struct UnicodeChar {
    std::uint32_t sequence = 0;
    std::string text;
};

inline constexpr std::uint32_t kNoUnicodeRange = 0xFFFFFFFFu;

struct ToUnicodeMap {
    std::vector<UnicodeRange> ranges;
    // Runs of codes with the same winning range, sorted by start.
    std::vector<UnicodeSegment> segments;
    // Winning range per code below 65,536 (kNoUnicodeRange for none).
    std::vector<std::uint32_t> small_index;
    // The codes below 65,536 that have an entry in `chars`.
    std::vector<std::uint64_t> char_bits;
    std::unordered_map<std::uint32_t, UnicodeChar> chars;
    std::unordered_map<std::uint32_t, std::string> encoding_map;
};

// Every ToUnicode reading may claim at most this many units (a code costs 1,
// a range 2), whatever the size of the stream.
inline constexpr std::uint64_t kToUnicodeBudget = 1'048'576;

// The decoded size a ToUnicode stream may have: a whole budget of single
// codes, each written out with a 4-byte code, a surrogate pair and spacing,
// fits in 32 bytes an entry.
inline constexpr std::size_t kToUnicodeDecodeLimit = kToUnicodeBudget * 32;

// Bytes paired big-endian; an odd last byte is the high half of a last unit.
std::vector<std::uint16_t> utf16be_units(std::string_view bytes);
std::string utf16_units_to_string(std::span<const std::uint16_t> units);
std::string utf16be_to_string(std::string_view bytes);

// Store one definition while budget lasts; false (and nothing stored) once it
// is spent. `sequence` counts the definitions of one reading.
bool add_tounicode_char(ToUnicodeMap& map, std::uint64_t& budget, std::uint32_t& sequence,
                        std::uint32_t code, std::string text);
bool add_tounicode_range(ToUnicodeMap& map, std::uint64_t& budget, std::uint32_t& sequence,
                         std::uint32_t first, std::uint32_t last, std::vector<std::uint16_t> units);

// Recomputes `segments`, `small_index` and `char_bits` from `ranges` and `chars`.
void rebuild_tounicode_index(ToUnicodeMap& map);

// Reads a decoded ToUnicode stream into `map` and rebuilds its index.
void parse_tounicode(ToUnicodeMap& map, std::string_view data);
inline void parse_tounicode(ToUnicodeMap& map, std::span<const std::uint8_t> data) {
    parse_tounicode(map, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// The text of a code: the later of its range and single-code definitions,
// else the encoding map's entry.
std::optional<std::string> tounicode_lookup(const ToUnicodeMap& map, std::uint32_t code);

// The destination with the code's offset added to its last unit.
std::string tounicode_range_text(const UnicodeRange& range, std::uint32_t code);

}  // namespace ts::fonts
