#pragma once
// The window chrome's share of the per-frame drawing, before the panels:
// the window decorations, the window's own frame, and the finished
// background work of the tabs.
namespace ts::ui {

struct App;
class ShellContext;

// Sends the decorations when the choice between the system's frame and our
// own changed, and draws our own frame while it is in use.
void draw_window_frame(App& app, ShellContext& context);

}  // namespace ts::ui
