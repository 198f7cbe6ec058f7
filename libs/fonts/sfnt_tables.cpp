/*
 * Parses the table directory once, in the constructor, into a list of entries that every lookup
 * then scans. No table bytes are copied, so the spans handed out are usable only while the
 * caller's font data lives. Entries are kept without checking where they point; data() makes that
 * check when bytes are asked for. The two field readers go through data() and then test the size
 * they need before reading.
 */
#include "fonts/sfnt_tables.hpp"

#include <algorithm>

namespace ts::fonts {

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kEntrySize = 16;

}  // namespace

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (static_cast<std::uint32_t>(read_u16(bytes, offset)) << 16) |
           read_u16(bytes, offset + 2);
}

std::optional<std::string> sfnt_header_problem(FontProgram program) {
    if (program.size() < kHeaderSize) return "the font data is too short for an sfnt header";
    const std::uint32_t version = read_u32(program, 0);
    if (version != 0x00010000 && version != sfnt_tag("OTTO") && version != sfnt_tag("true")) {
        return "the font data does not start with an sfnt version (0x00010000, OTTO or true)";
    }
    return std::nullopt;
}

SfntTables::SfntTables(FontProgram program) : program_(program) {
    if (sfnt_header_problem(program)) return;
    // The count is cut to the entries that fit: 44 bytes of data hold (44 - 12) / 16 = 2 entries,
    // whatever the count claims.
    const std::size_t count = read_u16(program, 4);
    const std::size_t fitting = (program.size() - kHeaderSize) / kEntrySize;
    entries_.reserve(std::min(count, fitting));
    for (std::size_t i = 0; i < count && i < fitting; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        // Bytes 4 to 7 of an entry, its checksum, are skipped and not verified.
        entries_.push_back(
            {read_u32(program, at), read_u32(program, at + 8), read_u32(program, at + 12)});
    }
}

const SfntTables::Entry* SfntTables::find(std::uint32_t tag) const {
    for (const Entry& entry : entries_) {
        if (entry.tag == tag) return &entry;
    }
    return nullptr;
}

std::optional<std::uint32_t> SfntTables::length(std::uint32_t tag) const {
    const Entry* entry = find(tag);
    if (!entry) return std::nullopt;
    return entry->length;
}

std::optional<std::span<const std::uint8_t>> SfntTables::data(std::uint32_t tag) const {
    const Entry* entry = find(tag);
    // The offset is tested first so that the subtraction cannot wrap below zero; adding offset and
    // length as 32-bit values could overflow.
    if (!entry || entry->offset > program_.size() ||
        entry->length > program_.size() - entry->offset) {
        return std::nullopt;
    }
    return program_.subspan(entry->offset, entry->length);
}

std::uint16_t SfntTables::units_per_em() const {
    const auto head = data(sfnt_tag("head"));
    // The field occupies bytes 18 and 19, hence the 20; a head shorter than kMinHeadLength can
    // still answer.
    return head && head->size() >= 20 ? read_u16(*head, 18) : 0;
}

std::optional<std::uint16_t> SfntTables::maxp_glyph_count() const {
    const auto maxp = data(sfnt_tag("maxp"));
    if (!maxp || maxp->size() < 6) return std::nullopt;
    return read_u16(*maxp, 4);
}

}  // namespace ts::fonts
