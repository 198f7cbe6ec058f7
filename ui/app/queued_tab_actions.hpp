#pragma once
// The page command a menu or bar drawn inside the page view queued on the
// active tab, carried out at a fixed point of the next frame.

namespace ts::ui {

struct App;

// Applies the active tab's pending edit (a refusal drops the commands
// queued for this frame), then takes and runs its queued action once. The
// result is the pending edit's.
bool run_pending_tab_action(App& app);

}  // namespace ts::ui
