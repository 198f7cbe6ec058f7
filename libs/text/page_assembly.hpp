#pragma once
// From a page's captured glyphs to its text in reading order: groups that
// read in one direction are assembled into lines, and the lines of all groups
// are joined into one reading order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/glyph_groups.hpp"
#include "text/page_text.hpp"
#include "text/text_glyph.hpp"
#include "text/text_lines.hpp"

namespace ts::text {

struct PageSize {
    float width = 0;
    float height = 0;
};

// The reading order of one group: its line assembly with the order given as
// glyph indices, and the top of its glyphs' boxes (+infinity for none).
struct GroupOrder {
    LineAssembly lines;
    float top = 0;
};

// One orientation bucket turned upright and ordered; none when it is empty.
std::optional<GroupOrder> order_bucket(const std::vector<TextGlyph>& glyphs, PageSize size,
                                       std::size_t orientation,
                                       std::span<const std::size_t> bucket);

// The orientation buckets ordered, by orientation.
using BucketGroups = std::array<std::optional<GroupOrder>, 4>;
BucketGroups order_buckets(const std::vector<TextGlyph>& glyphs, PageSize size,
                           const std::array<std::vector<std::size_t>, 4>& buckets);

// The groups present, sorted by top (equal tops in orientation order).
std::vector<const GroupOrder*> by_top(const BucketGroups& groups);

// A group of tilted glyphs read in the direction `direction`.
GroupOrder assemble_direction_group(const std::vector<TextGlyph>& glyphs, Vec2 direction,
                                    std::span<const std::size_t> indices);

// A run of glyphs set along a curve, straightened glyph by glyph;
// `own_measures` holds each glyph measured in its own direction, as the
// split gives them.
GroupOrder assemble_curved_run(const std::vector<TextGlyph>& glyphs,
                               std::span<const GlyphMeasure> own_measures,
                               std::span<const std::size_t> indices);

// Why a page whose glyphs pile up too densely to be put in order (see
// merge_fragments and build_blocks) has no text.
inline constexpr const char* kCrowdedTextError =
    "the page's text is piled up too densely to be put in reading order";

// The page's text in reading order. Fails when a group's lines are crowded,
// or if the joined sequences broke the page text's invariants, which the
// joining rules out.
std::expected<PageText, std::string> assemble_page_text(const std::vector<TextGlyph>& glyphs,
                                                        PageSize size);

}  // namespace ts::text
