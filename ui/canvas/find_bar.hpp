#pragma once
// The find bar over a document's pages: the search field, the case and
// whole-word toggles, previous and next, the match counter and close.
#include <string>

#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Opens the find bar when it is closed (empty, options off) and asks it to
// take the keyboard focus, as Ctrl+F does.
void open_find_bar(ViewState& view);

// "{current} of {count}" (current 0 while none is current), translated.
std::string match_counter_text(const FindState& find);

// Enter in the field: the next match when the field still holds the last
// search and a match is shown (while that search has found none yet, it
// goes on and shows its first match when it arrives), otherwise a new search.
void find_bar_enter(ViewState& view, const PageTexts& texts);

// Draws the bar "find-bar" as one row at the cursor when the find bar is
// open and the Search tab does not show the search; acts on its input.
void show_find_bar(ViewState& view, const PageTexts& texts, bool search_in_panel);

}  // namespace ts::ui
