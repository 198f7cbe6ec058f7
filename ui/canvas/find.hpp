#pragma once
// Searching a tab's extracted page text and moving between the matches.
#include <cstddef>
#include <cstdint>

#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Starts a search of the whole document for the find bar's input: searches
// every page whose text is already extracted; the other pages are searched
// as their text arrives (add_page_matches). Nothing while the find bar is
// closed; a blank input finds nothing.
void start_find(ViewState& view, const PageTexts& texts);

// Searches a page whose text arrived while the search runs and adds its
// matches in order. Once the pages from the search's start page to the first
// match at or after it are searched (or, without one, every page), that
// match becomes current and is shown.
void add_page_matches(ViewState& view, const PageTexts& texts, std::uint64_t page);

// A page whose text cannot be extracted counts as searched, without matches.
void mark_page_searched(ViewState& view, const PageTexts& texts, std::uint64_t page);

// True while the search still has pages to search.
bool search_incomplete(const ViewState& view);

// Makes match n current and goes to its page, recording the history.
void go_to_match(ViewState& view, const PageTexts& texts, std::size_t n);

// Shows the page with the current match 60 page points below the view's top
// edge (or the page's top), and makes the page current; no history.
void match_scroll_fraction(ViewState& view, const PageTexts& texts, std::uint64_t page);

// The next or previous match, wrapping around; with none current, Next takes
// the first match and Previous the last.
void find_next(ViewState& view, const PageTexts& texts, bool next);

}  // namespace ts::ui
