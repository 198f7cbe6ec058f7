#pragma once
// The table directory of one sfnt font program (TrueType or OpenType): which
// tables it lists, with the lengths the directory gives, and their bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ts::fonts {

// The complete bytes of one TrueType or OpenType file, borrowed.
using FontProgram = std::span<const std::uint8_t>;

// A four-letter table tag as its big-endian 32-bit value: sfnt_tag("OS/2").
constexpr std::uint32_t sfnt_tag(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// The fixed lengths of the `head` and `hhea` tables; shorter ones are
// damaged.
inline constexpr std::uint32_t kMinHeadLength = 54;
inline constexpr std::uint32_t kMinHheaLength = 36;

// The font reader's complaint when the program is no single sfnt font (too
// short, or not beginning with 0x00010000, "OTTO" or "true"); nothing when
// the header is fine.
std::optional<std::string> sfnt_header_problem(FontProgram program);

// Big-endian reads; callers check the bounds first.
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t offset);
inline std::int16_t read_i16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(read_u16(bytes, offset));
}

class SfntTables {
  public:
    // Reads the directory entries that lie inside the program; a program
    // without an sfnt header has no tables.
    explicit SfntTables(FontProgram program);

    // The directory's length of the first entry with this tag.
    std::optional<std::uint32_t> length(std::uint32_t tag) const;
    // The table's bytes; nothing when the table is absent or reaches past
    // the end of the program.
    std::optional<std::span<const std::uint8_t>> data(std::uint32_t tag) const;

    // Units per em as `head` gives them; 0 without a readable head table.
    std::uint16_t units_per_em() const;
    // The glyph count of `maxp`; nothing when maxp is absent or under 6 bytes.
    std::optional<std::uint16_t> maxp_glyph_count() const;

  private:
    struct Entry {
        std::uint32_t tag;
        std::uint32_t offset;
        std::uint32_t length;
    };
    const Entry* find(std::uint32_t tag) const;

    FontProgram program_;
    std::vector<Entry> entries_;
};

}  // namespace ts::fonts
