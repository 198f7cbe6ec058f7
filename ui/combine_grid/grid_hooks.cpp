/*
 * Binds the grid's functions to one shared state for the Combine view. The lambdas hold the shared
 * pointer, so the state lives as long as they do, but they keep only the address of palette_open,
 * which must outlive them.
 */
#include "ui/combine_grid/grid_hooks.hpp"

#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_grid/page_grid.hpp"
#include "ui/combine_grid/page_preview.hpp"

namespace ts::ui {

CombineGridHooks combine_grid_hooks(const std::shared_ptr<CombineGridState>& grid,
                                    const bool& palette_open) {
    return {[grid](CombineFrame& frame) { show_combine_grid(frame, *grid); },
            [grid](CombineFrame& frame) { page_size_control(frame, *grid); },
            [grid, palette = &palette_open](CombineFrame& frame) {
                if (*palette) return hide_combine_preview();
                show_combine_preview(frame, *grid);
            },
            [grid] { return zoom_slider_has_keyboard(*grid); }, page_size_keys};
}

}  // namespace ts::ui
