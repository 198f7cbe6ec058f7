#pragma once
// The "Pages selected" row of the Organize Pages panel: a range field over
// the tab's selection and the "Select pages" drop-down of page subsets.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/canvas/page_info.hpp"

namespace ts::ui {

inline constexpr std::size_t kRangeFieldLimit = 16384;  // characters
// The range field's label; its id, under the tab's id scope, is the field's.
inline constexpr const char* kRangeFieldLabel = "##organize-page-range";

// The id scope of a tab's range field (pop it with ImGui::PopID): each
// document's field is its own, so a field being typed in does not carry its
// text over to the next tab shown.
void push_range_field_scope(std::uint64_t document_id);

struct RangeRowResult {
    bool commit = false;  // the field lost the keyboard focus this frame
    std::optional<std::vector<std::uint64_t>> subset;  // chosen from the drop-down
};

// The field (placeholder the current page's number) and the drop-down
// button beside it. A field the panel let go of this frame (Escape, or a
// selection made elsewhere) never commits.
RangeRowResult organize_range_row(std::string& text, std::uint64_t current_page,
                                  std::span<const PageInfo> pages, bool let_go);

// The drop-down's items: "All pages", "Even pages", "Odd pages",
// "Landscape pages", "Portrait pages" (square pages count as portrait) and
// "None"; the pages of the one clicked this frame.
std::optional<std::vector<std::uint64_t>> organize_subset_menu(std::span<const PageInfo> pages);

}  // namespace ts::ui
