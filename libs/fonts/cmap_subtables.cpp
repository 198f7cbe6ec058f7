/*
 * Looks up glyphs straight from the bytes of a cmap table, in subtable formats 0, 4, 6, 10, 12 and
 * 13. The constructor collects the offsets of the subtables; glyph asks them in record order and
 * takes the first answer that is not 0, while lookup picks the reader by format number. The table
 * is borrowed, so its bytes must outlive the object. Counts and offsets come from the font and are
 * checked against the span, and 0 stands for no glyph throughout.
 */
#include "fonts/cmap_subtables.hpp"

#include <algorithm>
#include <unordered_set>

#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Compares the size with the room left, since offset + size could wrap. The first test keeps the
// subtraction from going below zero.
bool fits(Bytes bytes, std::size_t offset, std::size_t size) {
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

std::uint32_t format0(Bytes t, std::uint32_t value) {
    // One byte per glyph after a 6-byte header: value 0x41 is read at byte 6 + 65 = 71.
    if (value > 0xFF || !fits(t, 6 + value, 1)) return 0;
    return t[6 + value];
}

std::uint32_t format4(Bytes t, std::uint32_t value) {
    if (value > 0xFFFF || !fits(t, 0, 14)) return 0;
    // Twice the segment count, which is the byte size of each of the four parallel arrays. With
    // two segments it is 4, and the arrays start at 14, 20, 24 and 28; the extra 2 is padding
    // after the ends.
    const std::size_t seg2 = read_u16(t, 6);
    const std::size_t ends = 14;
    const std::size_t starts = ends + seg2 + 2;
    const std::size_t deltas = starts + seg2;
    const std::size_t range_offsets = deltas + seg2;
    // This array comes last, so when it fits, the three before it do too.
    if (!fits(t, range_offsets, seg2)) return 0;
    const std::size_t count = seg2 / 2;
    // The first segment whose end is not below the value.
    std::size_t lo = 0;
    std::size_t hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (read_u16(t, ends + mid * 2) < value) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // The search looked at ends only, so the value may still lie in the gap before this segment.
    if (lo == count || read_u16(t, starts + lo * 2) > value) return 0;
    const std::uint16_t delta = read_u16(t, deltas + lo * 2);
    const std::size_t range_at = range_offsets + lo * 2;
    const std::uint16_t range_offset = read_u16(t, range_at);
    // Addition modulo 65536 lets a delta act as a negative number: 0x41 + 0xFFE0 gives 0x21.
    if (range_offset == 0) return (value + delta) & 0xFFFF;
    // The range offset counts from its own place in the array, not from the start of the subtable.
    const std::size_t at = range_at + range_offset + 2 * (value - read_u16(t, starts + lo * 2));
    if (!fits(t, at, 2)) return 0;
    const std::uint16_t glyph = read_u16(t, at);
    // A stored 0 means no glyph and must not get the delta, which would turn it into some other
    // glyph.
    return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
}

std::uint32_t format6(Bytes t, std::uint32_t value) {
    if (!fits(t, 0, 10)) return 0;
    const std::uint32_t first = read_u16(t, 6);
    const std::uint32_t count = read_u16(t, 8);
    // The first comparison guards the unsigned subtractions after it. With first 32, value 35 is
    // read at byte 10 + 2 * 3 = 16.
    if (value < first || value - first >= count || !fits(t, 10 + 2 * (value - first), 2)) return 0;
    return read_u16(t, 10 + 2 * (value - first));
}

std::uint32_t format10(Bytes t, std::uint32_t value) {
    if (!fits(t, 0, 20)) return 0;
    const std::uint32_t first = read_u32(t, 12);
    const std::uint32_t count = read_u32(t, 16);
    if (value < first || value - first >= count) return 0;
    // Widened before doubling, so that a large index does not wrap at 32 bits.
    const std::size_t at = 20 + 2 * std::size_t{value - first};
    return fits(t, at, 2) ? read_u16(t, at) : 0;
}

// Formats 12 (consecutive glyphs per group) and 13 (one glyph per group).
std::uint32_t grouped(Bytes t, std::uint32_t value, bool consecutive) {
    if (!fits(t, 0, 16)) return 0;
    // Limits the stated count to the whole 12-byte groups present, so the search stays inside the
    // data: 40 bytes hold (40 - 16) / 12 = 2 groups.
    const std::size_t count = std::min<std::size_t>(read_u32(t, 12), (t.size() - 16) / 12);
    std::size_t lo = 0;
    std::size_t hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (read_u32(t, 16 + mid * 12 + 4) < value) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == count) return 0;
    const std::size_t at = 16 + lo * 12;
    const std::uint32_t start = read_u32(t, at);
    if (value < start) return 0;
    const std::uint32_t glyph = read_u32(t, at + 8);
    // For a group that starts at 0x20 with glyph 3, value 0x22 gives 5 in format 12 and 3 in
    // format 13.
    return consecutive ? glyph + (value - start) : glyph;
}

}  // namespace

CmapSubtables::CmapSubtables(std::span<const std::uint8_t> cmap) : cmap_(cmap) {
    if (cmap.size() < 4) return;
    const std::size_t count = read_u16(cmap, 2);
    std::unordered_set<std::size_t> seen;
    // Records are 8 bytes each after a 4-byte header. A table cut short keeps the records that
    // fit.
    for (std::size_t i = 0; i < count && fits(cmap, 4 + i * 8, 8); ++i) {
        const std::size_t offset = read_u32(cmap, 4 + i * 8 + 4);
        // A subtable met again answers as it did the first time.
        if (fits(cmap, offset, 2) && seen.insert(offset).second) subtables_.push_back(offset);
    }
}

bool has_unicode_subtable(std::span<const std::uint8_t> cmap) {
    if (cmap.size() < 4) return false;
    const std::size_t count = read_u16(cmap, 2);
    for (std::size_t i = 0; i < count && fits(cmap, 4 + i * 8, 8); ++i) {
        const std::uint16_t platform = read_u16(cmap, 4 + i * 8);
        const std::uint16_t encoding = read_u16(cmap, 4 + i * 8 + 2);
        // Platform 0 counts with whatever encoding, platform 3 only with 1 or 10; a Windows symbol
        // subtable (3, 0) does not. Only the records are read, not the subtables they point to.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) return true;
    }
    return false;
}

// The same value is tried in each subtable whatever its platform, so record order decides when
// several map it.
std::uint32_t CmapSubtables::glyph(std::uint32_t value) const {
    for (const std::size_t offset : subtables_) {
        if (const std::uint32_t g = lookup(offset, value); g != 0) return g;
    }
    return 0;
}

std::uint32_t CmapSubtables::lookup(std::size_t offset, std::uint32_t value) const {
    // The constructor kept only offsets with two bytes after them, so the format can be read
    // without another test.
    const Bytes t = cmap_.subspan(offset);
    switch (read_u16(t, 0)) {
        case 0:
            return format0(t, value);
        case 4:
            return format4(t, value);
        case 6:
            return format6(t, value);
        case 10:
            return format10(t, value);
        case 12:
            return grouped(t, value, true);
        case 13:
            return grouped(t, value, false);
        default:
            return 0;
    }
}

}  // namespace ts::fonts
