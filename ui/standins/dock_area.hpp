#pragma once
// Stand-in for the dock area's drawing until it lands: each frame keeps the
// docking state in line with the panel flags, then the central panel shows
// the document area ("canvas") as Read mode does.
namespace ts::ui {

struct App;

void show_dock_layout(App& app);
// The "canvas" body: the document area, an empty light area for now.
void draw_canvas_body();

}  // namespace ts::ui
