#pragma once
// Stand-in for the local assistant until it lands: it draws nothing.

namespace ts::ui {

struct App;

void show_local_ai_panel(App& app);

}  // namespace ts::ui
