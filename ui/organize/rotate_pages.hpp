#pragma once
// The Rotate Pages dialog's action: the pages its choice names, narrowed
// by parity and orientation, turned as one undo step.
#include <cstdint>
#include <set>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/dialogs/dialog_settings.hpp"

namespace ts::ui {

struct AreaScope;

// 0-based pages of the choice before the filters: all pages, the
// selection (or the current page), or from..to cut to the document.
std::vector<std::uint64_t> rotate_candidates(const RotatePagesState& state,
                                             const std::set<std::uint64_t>& selection,
                                             std::uint64_t current_page, std::uint64_t page_count);

// The candidates that pass the parity and orientation filters.
std::vector<std::uint64_t> pages_to_rotate(const RotatePagesState& state,
                                           const std::set<std::uint64_t>& selection,
                                           std::uint64_t current_page,
                                           const std::vector<PageInfo>& pages);

// Turns the pages of the active document that the dialog's `choice` names,
// or says that none match.
void apply_page_subset_choice(const AreaScope& scope, const RotatePagesState& choice);

}  // namespace ts::ui
