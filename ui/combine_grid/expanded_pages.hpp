#pragma once
// The page list an expanded file shows as page cards, kept per entry and
// worked out again only when its page-range text or page count changes.
#include <map>
#include <optional>

#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_ui/combine_state.hpp"

namespace ts::ui {

// None when the file can't be shown page by page: not usable, its text
// takes no page or can't be read, or it takes more than 2000 pages.
std::optional<CachedPageList> expanded_page_list(std::map<std::uint64_t, CachedPageList>& cache,
                                                 const CombineEntry& entry);

}  // namespace ts::ui
