#pragma once
// Stand-in for text editing: no page holds editable text regions yet.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::engine {

// One editable block of text on a page.
struct TextRegion {
    std::string text;
    cos::Rect box;
    std::string font_name;
    double font_size = 0;
};

std::expected<std::vector<TextRegion>, std::string> read_text_regions(const cos::Document& document,
                                                                      std::uint64_t page);

// How often read_text_regions has run in this process, so callers that keep
// its results can be shown to read each page once.
std::uint64_t text_region_reads();

}  // namespace ts::engine
