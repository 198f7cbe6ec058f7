#pragma once
// Which text a tag stands for: the text drawn inside each marked-content
// sequence of a page, the marked contents of one tag, and the document's
// tagged headings. All of it only reads and never fails.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "a11y/tag_edits.hpp"
#include "organize/bookmark_edits.hpp"

namespace ts::a11y {

// MCID → the text drawn inside it, with spaces where the glyphs leave gaps.
using PageTextMap = std::unordered_map<std::int64_t, std::string>;

struct TagContentItem {
    std::optional<std::uint64_t> page_index;
    std::string text;
    std::int64_t mcid = 0;
};

// The bookmark builder's record of a heading.
using TaggedHeading = organize::TaggedHeading;

// An MCID's text stops growing once it passes this many bytes.
inline constexpr std::size_t kMaxMcidTextBytes = 1023;
inline constexpr std::size_t kMaxHeadingChars = 256;
inline constexpr std::size_t kMaxHeadings = 10'000;

PageTextMap page_mcid_texts(const cos::Document& document, const cos::Dictionary& page);

// The tag's own marked contents in /K order.
std::expected<std::vector<TagContentItem>, TagEditError> tag_marked_contents(
    const cos::Document& document, std::uint32_t number, std::uint16_t generation);

// The headings of the structure tree in reading order, with their level,
// page and text.
std::vector<TaggedHeading> tagged_headings(const cos::Document& document);

}  // namespace ts::a11y
