/*
 * Detects and cancels drags purely from what PageToolState holds, without reading any input.
 */
#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

bool tool_action_in_progress(const PageToolState& state) {
    return state.area_drag.active || state.sign_drag.active || state.links.link_drag.has_value() ||
           state.crop_drag.has_value() || state.camera_corners.phase == CameraCorners::Dragging;
}

void cancel_tool_action(PageToolState& state) {
    state.area_drag.active = false;
    state.area_result.reset();
    state.sign_drag.active = false;
    state.sign_area.reset();
    state.links.link_drag.reset();
    state.links.new_link_request.reset();
    state.crop_drag.reset();
    // Only a corner being dragged goes back to Idle; Unplaced has to survive, or corners never set
    // would pass for placed ones.
    if (state.camera_corners.phase == CameraCorners::Dragging)
        state.camera_corners.phase = CameraCorners::Idle;
}

}  // namespace ts::ui
