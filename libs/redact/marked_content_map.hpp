#pragma once
// Which marked-content sequences (by MCID) a rewrite changed or emptied,
// found by comparing the content before and after it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "cos/document.hpp"

namespace ts::redact {

// Each operation inside a sequence is written once for every MCID open
// around it, so deep nesting multiplies the bytes; one comparison keeps at
// most this many entry bytes for its two maps together.
inline constexpr std::size_t kMarkedContentBytes = std::size_t{256} << 20;

struct MarkedContentEntry {
    cos::Bytes bytes;  // the written operations inside the sequences, in order
    bool paints = false;
};

using MarkedContentMap = std::unordered_map<std::int64_t, MarkedContentEntry>;

struct MarkedContentChanges {
    std::unordered_set<std::int64_t> changed;  // different or vanished
    std::unordered_set<std::int64_t> gone;     // vanished or drawing nothing
};

// `resources` governs the content (for its /Properties). None when the
// entries would take more than `budget` bytes; the bytes taken are
// subtracted from it.
std::optional<MarkedContentMap> marked_content_map(const cos::Document& document,
                                                   const cos::Dictionary& resources,
                                                   std::span<const std::uint8_t> content,
                                                   std::size_t& budget);

// None when the two maps do not fit kMarkedContentBytes; callers must then
// refuse to clean the tags.
std::optional<MarkedContentChanges> compare_marked_content(
    const cos::Document& document, const cos::Dictionary& resources,
    std::span<const std::uint8_t> old_content, std::span<const std::uint8_t> new_content);

}  // namespace ts::redact
