/*
 * Reads a TrueType program's `loca` into a list of byte offsets and derives from it the sets of
 * CIDs whose glyphs have outlines, with the CID either equal to the glyph or translated by a map.
 * The set builders take the list that read_glyph_offsets returns and share glyph_has_outline as
 * their test. Advances are read separately, straight from `hmtx`.
 */
#include "fonts/truetype_glyphs.hpp"

#include <algorithm>

namespace ts::fonts {

namespace {

constexpr std::size_t kIndexToLocFormat = 50;
constexpr std::size_t kNumberOfHMetrics = 34;
constexpr std::uint32_t kMaxCid = 65535;

}  // namespace

std::optional<std::vector<std::uint32_t>> read_glyph_offsets(const SfntTables& tables) {
    const auto head = tables.data(sfnt_tag("head"));
    const auto loca = tables.data(sfnt_tag("loca"));
    if (!head || head->size() < kMinHeadLength || !loca) return std::nullopt;
    const bool long_offsets = read_i16(*head, kIndexToLocFormat) == 1;
    const std::size_t size = long_offsets ? 4 : 2;
    if (loca->size() % size != 0) return std::nullopt;
    std::vector<std::uint32_t> offsets(loca->size() / size);
    // The short format stores half the offset: a stored 100 means byte 200.
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        offsets[i] =
            long_offsets ? read_u32(*loca, i * 4) : std::uint32_t{read_u16(*loca, i * 2)} * 2;
    }
    return offsets;
}

// The last offset only closes the glyph before it, so n + 1 offsets describe n glyphs. Equal
// neighbours mean an empty glyph, such as a space.
bool glyph_has_outline(std::span<const std::uint32_t> offsets, std::uint64_t glyph) {
    return glyph + 1 < offsets.size() && offsets[glyph] < offsets[glyph + 1];
}

CidBitSet identity_glyph_set(std::span<const std::uint32_t> offsets, std::uint32_t first,
                             std::uint32_t end) {
    CidBitSet set;
    for (std::uint64_t g = first; g < end && g <= kMaxCid; ++g) {
        if (glyph_has_outline(offsets, g)) bit_set_insert(set, static_cast<std::uint32_t>(g));
    }
    return set;
}

CidBitSet mapped_glyph_set(std::span<const std::uint32_t> offsets,
                           std::span<const std::uint8_t> cid_to_gid) {
    CidBitSet set;
    const std::size_t count = std::min<std::size_t>(cid_to_gid.size() / 2, kMaxCid + 1);
    for (std::size_t cid = 0; cid < count; ++cid) {
        // A map value past the end of `offsets` counts as no outline, so it needs no range check
        // here.
        if (glyph_has_outline(offsets, read_u16(cid_to_gid, cid * 2))) {
            bit_set_insert(set, static_cast<std::uint32_t>(cid));
        }
    }
    return set;
}

std::optional<std::uint16_t> hmtx_advance(const SfntTables& tables, std::uint32_t glyph) {
    const auto hhea = tables.data(sfnt_tag("hhea"));
    const auto hmtx = tables.data(sfnt_tag("hmtx"));
    if (!hhea || hhea->size() < kMinHheaLength || !hmtx) return std::nullopt;
    if (const auto count = tables.maxp_glyph_count(); count && glyph >= *count) return std::nullopt;
    const std::uint32_t metrics = read_u16(*hhea, kNumberOfHMetrics);
    // With zero metrics, `metrics - 1` below would wrap to the largest value and no longer limit
    // the glyph.
    if (metrics == 0) return std::nullopt;
    // Glyphs past the last long metric share its advance.
    const std::size_t at = std::size_t{std::min(glyph, metrics - 1)} * 4;
    // A long metric takes 4 bytes with the advance first. With 3 metrics, glyph 10 uses metric 2
    // and reads bytes 8 and 9, so only those must exist.
    if (at + 2 > hmtx->size()) return std::nullopt;
    return read_u16(*hmtx, at);
}

}  // namespace ts::fonts
