#pragma once
// Page labels: the catalog's /PageLabels number tree read into ranges, and
// one label per page. Every step is bounded; a violation drops all labels
// and leaves one note, lesser problems leave per-range notes.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inspect/inspect_context.hpp"
#include "inspect/summary.hpp"

namespace ts::inspect {

// Key: the 0-based index of a range's first page.
using NumberTree = std::map<std::uint64_t, ObjectView>;

struct PageLabelRange {
    std::string prefix;  // at most 1024 bytes
    std::int64_t start = 1;
    std::optional<std::string> style;  // the /S name's raw bytes

    friend bool operator==(const PageLabelRange&, const PageLabelRange&) = default;
};

using PageLabelRanges = std::map<std::uint64_t, PageLabelRange>;
// The error text of a step that drops every label.
using LabelError = std::string;

// Duplicate keys add notes to `notes`.
std::expected<NumberTree, LabelError> walk_number_tree(InspectContext& context, ObjectView root,
                                                       std::vector<std::string>& notes);

std::expected<PageLabelRanges, LabelError> read_page_label_ranges(InspectContext& context,
                                                                  const NumberTree& tree);

// (page index, label) for each labelled page of `page_count`; ranges whose
// labels do not fit add one note each to `notes`.
std::expected<std::vector<std::pair<std::size_t, std::string>>, LabelError> apply_page_labels(
    const PageLabelRanges& ranges, std::size_t page_count, std::vector<std::string>& notes);

// The three steps over the catalog's /PageLabels, writing labels into the
// summary's pages and notes into its warnings.
void read_page_labels(InspectContext& context, ObjectView catalog, StructureSummary& summary);

}  // namespace ts::inspect
