#pragma once
// What the Combine view reaches of its page grid: the grid, its page-size
// control and keys, and the page preview, hidden while the command palette
// is open.
#include <memory>

#include "ui/combine_grid/grid_state_handle.hpp"
#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

CombineGridHooks combine_grid_hooks(const std::shared_ptr<CombineGridState>& grid,
                                    const bool& palette_open);

}  // namespace ts::ui
