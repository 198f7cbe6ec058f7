#pragma once
// Figure elements: listing them with the area their content paints, setting
// their alternate text, and declaring one decorative.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "a11y/struct_tree.hpp"
#include "cos/geometry.hpp"

namespace ts::a11y {

struct FigureTag {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::optional<std::uint64_t> page_index;
    // In the page's default user space (min x, min y, max x, max y).
    std::optional<cos::Rect> bounds;
    std::optional<std::string> alt;
};

// The element's /Alt as text; none when it has none or it is no string.
std::optional<std::string> alt_text(const cos::Document& document, const cos::Dictionary& element);

// Every element whose type resolves to Figure, in document order. Each page
// is read once, however many figures it holds.
std::vector<FigureTag> collect_figure_tags(const cos::Document& document);

// Sets /Alt to the trimmed text, or removes it when there is no text left.
AltResult<void> set_alternate_text(cos::Document& document, std::uint32_t number,
                                   std::uint16_t generation,
                                   const std::optional<std::string>& text);

// The figure's marked content becomes artifact content, its parent-tree
// entries are cleared and its parent no longer lists it.
AltResult<void> mark_figure_decorative(cos::Document& document, std::uint32_t number,
                                       std::uint16_t generation);

}  // namespace ts::a11y
