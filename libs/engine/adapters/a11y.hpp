#pragma once
// Stand-in for the accessibility checker: the short names of its rules, by
// rule number, and the tagged headings with the pages of their content.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/bookmark_edits.hpp"

namespace ts::engine {

std::optional<std::string_view> accessibility_rule_label(std::uint32_t rule);

// The document's tagged headings in document order; none until the
// structure tree is read.
std::vector<organize::TaggedHeading> tag_page_index(const cos::Document& document);

}  // namespace ts::engine
