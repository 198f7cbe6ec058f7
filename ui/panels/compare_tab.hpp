#pragma once
// The Compare tab: the counts of a comparison's changes, the two views,
// the actions, and the list of text changes of the compared document.
#include <string>

#include "compare/text_diff.hpp"
#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

// At most this many change rows are listed; the counts cover all.
inline constexpr std::size_t kMaxChangeRows = 2'000;

void show_compare_tab(PanelContext& context);

// "+ "new"", "− "old"" or ""old" → "new"", the texts as stored.
std::string change_row_text(const compare::TextChange& change);

}  // namespace ts::ui
