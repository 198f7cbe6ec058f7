#pragma once
// New documents made from pages of another: extracting and splitting. The
// new document holds the pages with what they use, four information entries
// and the print-production identity, and no XObject names that its pages
// never draw.
#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

OrganizeResult<cos::Document> build_document_from_pages(const cos::Document& source,
                                                        std::span<const std::uint64_t> indices);

// The cutting rule of a split.
struct SplitSpec {
    // A new part every `n` pages (0 counts as 1).
    struct Every {
        std::uint64_t n = 1;
    };
    // A new part at each zero-based page index; 0 and indices past the end
    // are ignored, the rest sorted and made unique.
    struct Starts {
        std::vector<std::uint64_t> starts;
    };
    std::variant<Every, Starts> rule;
};

// [start, end) page ranges: non-empty, ascending, covering every page once.
using PartRange = std::pair<std::uint64_t, std::uint64_t>;
std::vector<PartRange> split_points(std::uint64_t page_count, const SplitSpec& rule);

}  // namespace ts::organize
