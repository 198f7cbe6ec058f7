/*
 * Creates the grid's state where its full type is known, and compares the slider id that
 * page_size_control stores with ImGui's focused and active ids.
 */
#include "ui/combine_grid/grid_state.hpp"

#include <imgui_internal.h>

namespace ts::ui {

std::shared_ptr<CombineGridState> make_combine_grid_state() {
    return std::make_shared<CombineGridState>();
}

bool zoom_slider_has_keyboard(const CombineGridState& grid) {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // Id 0 also means no widget in ImGui, so an unset slider id must not match.
    return context && grid.zoom_slider_id != 0 &&
           (context->NavId == grid.zoom_slider_id || context->ActiveId == grid.zoom_slider_id);
}

}  // namespace ts::ui
