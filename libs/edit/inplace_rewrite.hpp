#pragma once
// The in-place rewrite of a text region: its text operations come out of
// the page content and one self-contained block in one font takes their
// place at the region's last paragraph.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"

namespace ts::edit {

// `remove` holds the operations of the region and of their overprinted
// copies. Returns the note naming a substituted font.
EditResult<std::optional<std::string>> rewrite_in_place(
    cos::Document& document, std::size_t page, std::span<const Paragraph> paragraphs,
    const TextRegion& region, std::string_view text, const TextFormat& format,
    const std::unordered_set<std::size_t>& remove);

// Each line's runs of white space as one space, its ends trimmed.
std::string wrapping_text_of(std::string_view text);

}  // namespace ts::edit
