#pragma once
// Lists outline items in depth-first order with their titles, open state and
// target pages, a page at a time. Never fails: what cannot be read is left
// empty, and items that cannot be read end their sibling list.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "organize/outline_tree.hpp"

namespace ts::organize {

struct OutlineEntry {
    OutlinePath path;
    std::string title;
    bool open = false;
    std::optional<std::uint64_t> page;
    std::optional<std::string> fit;           // XYZ, Fit, FitH...
    std::vector<std::optional<double>> view;  // at most four parameters
    cos::Reference item;
};

struct OutlineListing {
    std::vector<OutlineEntry> entries;
    bool has_more = false;
    std::uint64_t next_offset = 0;
};

// Items deeper than `depth_limit` (0: top level only) are not listed; the
// first `skip` items are passed over and at most `limit` are listed.
OutlineListing read_outline_entries(
    const cos::Document& document, std::uint64_t depth_limit, std::uint64_t skip = 0,
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

}  // namespace ts::organize
