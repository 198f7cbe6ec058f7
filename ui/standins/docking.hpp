#pragma once
// Stand-in for the docking layout until it lands: the central panel shows the
// document area ("canvas") in every mode.
namespace ts::ui {

struct App;

struct Layout {};

Layout default_dock_layout();
void show_dock_layout(App& app);
// The "canvas" body: the document area, an empty light area for now.
void draw_canvas_body();

}  // namespace ts::ui
