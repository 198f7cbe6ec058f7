#pragma once
// The window chrome's share of the per-frame drawing, before the panels:
// the window decorations, the window's own frame, and the finished
// background work of the tabs.
#include "ui/chrome/chrome_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

class ShellContext;

// Sends the decorations when the choice between the system's frame and our
// own changed, and draws our own frame while it is in use.
void draw_window_frame(Chrome& chrome, NoticeState& notice, ShellContext& context);

}  // namespace ts::ui
