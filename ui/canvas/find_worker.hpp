#pragma once
// The search of the whole document as the page-rendering driver runs it:
// which page texts it asks the render pool for, and how much of the arrived
// text one frame searches.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

inline constexpr std::size_t kSearchTextsPerFrame = 6;
inline constexpr std::chrono::microseconds kSearchFrameBudget{1500};

// Pages whose text the running search still needs, nearest the current page
// first (the later one first at equal distance), at most `limit`.
std::vector<std::uint64_t> search_text_pages(const ViewState& view, const PageCaches& caches,
                                             std::size_t limit = kSearchTextsPerFrame);

// Searches the extracted pages the running search has not searched yet, in
// page order, until `budget` is spent (at least one page per call); pages
// whose text failed count as searched. Returns the number of pages searched.
std::size_t search_extracted_pages(ViewState& view, const PageCaches& caches,
                                   std::chrono::nanoseconds budget = kSearchFrameBudget);

// Whether the running search holds texts it has not searched yet (the
// frame's budget ran out): only another frame searches them, while the texts
// it still waits for arrive as results that wake the interface.
bool search_texts_at_hand(const ViewState& view, const PageCaches& caches);

}  // namespace ts::ui
