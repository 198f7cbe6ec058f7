#pragma once
// Stand-ins for the local assistant and the poll of text recognition until
// they land: they draw nothing.

namespace ts::ui {

struct App;

void show_local_ai_panel(App& app);
void poll_text_recognition(App& app);

}  // namespace ts::ui
