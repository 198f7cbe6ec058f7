#include "ui/standins/workspace_panels.hpp"

namespace ts::ui {

void show_local_ai_panel(App&) {}
void poll_text_recognition(App&) {}
void poll_action_run(App&) {}
void add_combine_folder(App&, const std::string&, bool) {}

}  // namespace ts::ui
