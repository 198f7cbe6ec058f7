#pragma once
// Which way a page's text runs as the page is displayed: labels are turned
// upright clockwise when it runs upward, counter-clockwise otherwise.
#include <cstddef>
#include <cstdint>

#include "cos/document.hpp"
#include "cos/page_tree.hpp"

namespace ts::print {

// The operations one page's walks may look at, its forms included; past
// it the answer comes from the votes so far. The interface thread asks for
// every printed page, so a form that draws itself many times must not cost
// more than this.
inline constexpr std::size_t kTextDirectionBudget = 1'000'000;

// True when more text-showing operations run upward than downward, forms
// drawn with "Do" followed four levels deep. A page index at or past the
// page count gives false.
bool page_text_runs_up(const cos::Document& document, std::uint64_t page);
// The same for a page of collect_pages, for callers asking about many pages
// of one list.
bool page_entry_text_runs_up(const cos::Document& document, const cos::PageEntry& page);

}  // namespace ts::print
