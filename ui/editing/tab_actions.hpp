#pragma once
// The page command a menu or bar drawn inside the page view queued on the
// active tab, carried out at a fixed point of the next frame, and the camera
// page clean-up those commands start, re-apply and turn.
#include <cstddef>

namespace ts::ui {

struct App;

// Applies the active tab's pending edit (a refusal drops the commands
// queued for this frame), then takes and runs its queued action once. The
// result is the pending edit's.
bool run_pending_tab_action(App& app);

// Straightens and cleans the page under the open corner pick.
void start_camera_cleanup(App& app, std::size_t tab_index);

// Replaces the clean-up's own newest undo steps with one made with the
// mode and strength now chosen; leaves everything as it was when the
// history no longer ends with those steps.
void reapply_camera_cleanup(App& app, std::size_t tab_index);

}  // namespace ts::ui
