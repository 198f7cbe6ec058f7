#pragma once
// Carries out the one change of the Combine list a frame of the view asked
// for, once drawing is done.
#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

void apply_combine_action(CombineState& combine, const CombineAction& action);

inline constexpr std::uint64_t kMostExpandedPages = 2000;

// Whether the grid can show the file one card per page: a usable file whose
// page-range text (with `selection` its result) takes 1 to 2000 pages.
bool shows_page_cards(const CombineEntry& entry, const PageSelection& selection);
// Whether the file may be expanded: one that shows as page cards and takes
// at least 2 pages.
bool is_expandable(CombineEntry& entry);

}  // namespace ts::ui
