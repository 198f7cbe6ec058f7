#pragma once
// Per-glyph facts read straight from a TrueType program's tables: which
// glyphs have outline data (from `loca`) and the advance widths of `hmtx`.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fonts/pdf_font.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

// The glyph data offsets of `loca` in the format head's indexToLocFormat
// selects; nothing without a head of 54 bytes, without a loca, or with a
// loca that is not a whole number of offsets.
std::optional<std::vector<std::uint32_t>> read_glyph_offsets(const SfntTables& tables);

// Glyph g has outline data when offset g + 1 exists and exceeds offset g.
bool glyph_has_outline(std::span<const std::uint32_t> offsets, std::uint64_t glyph);

// CID g for each glyph g from `first` up to, not including, `end` that has
// outline data and is at most 65,535.
CidBitSet identity_glyph_set(std::span<const std::uint32_t> offsets, std::uint32_t first,
                             std::uint32_t end);

// CID i for each CID below 65,536 whose glyph (the i-th big-endian 16-bit
// value of the map, which is cut to an even length) has outline data.
CidBitSet mapped_glyph_set(std::span<const std::uint32_t> offsets,
                           std::span<const std::uint8_t> cid_to_gid);

// The glyph's advance in font units from `hmtx`; nothing when the font's
// horizontal metrics give none (no hhea or hmtx, a glyph past maxp's count,
// a table too short).
std::optional<std::uint16_t> hmtx_advance(const SfntTables& tables, std::uint32_t glyph);

}  // namespace ts::fonts
