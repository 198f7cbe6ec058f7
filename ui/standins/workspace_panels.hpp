#pragma once
// Stand-ins for the comparison view, the local assistant and the poll of
// text recognition until they land: they draw nothing.
#include <cstddef>

namespace ts::ui {

struct App;

void show_compare_view(App& app, std::size_t older_tab, std::size_t newer_tab);
void show_local_ai_panel(App& app);
void poll_text_recognition(App& app);

}  // namespace ts::ui
