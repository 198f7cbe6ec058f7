#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

bool tool_action_in_progress(const PageToolState& state) {
    return state.area_drag.active || state.sign_drag.active || state.crop_drag.has_value() ||
           state.camera_corners.phase == CameraCorners::Dragging;
}

void cancel_tool_action(PageToolState& state) {
    state.area_drag.active = false;
    state.area_result.reset();
    state.sign_drag.active = false;
    state.sign_area.reset();
    state.crop_drag.reset();
    if (state.camera_corners.phase == CameraCorners::Dragging)
        state.camera_corners.phase = CameraCorners::Idle;
}

}  // namespace ts::ui
