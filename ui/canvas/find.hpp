#pragma once
// Searching a tab's extracted page text and moving between the matches.
#include <cstddef>
#include <cstdint>

#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Searches every page whose text is already extracted for the find bar's
// input and makes the first match at or after the current page current
// (else the first of all). Nothing while the find bar is closed.
void start_find(ViewState& view, const PageTexts& texts);

// Searches a page whose text arrived after the search started and adds its
// matches in order; when no match was current yet, picks one as start_find
// does.
void add_arrived_page_matches(ViewState& view, const PageTexts& texts, std::uint64_t page);

// Makes match n current and goes to its page, recording the history.
void go_to_match(ViewState& view, const PageTexts& texts, std::size_t n);

// Shows the page with the current match 60 page points below the view's top
// edge (or the page's top), and makes the page current; no history.
void match_scroll_fraction(ViewState& view, const PageTexts& texts, std::uint64_t page);

// The next or previous match, wrapping around; with none current, Next takes
// the first match and Previous the last.
void find_next(ViewState& view, const PageTexts& texts, bool next);

}  // namespace ts::ui
