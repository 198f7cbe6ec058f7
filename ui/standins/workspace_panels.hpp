#pragma once
// Stand-ins for adding a folder to Combine, the local assistant and the
// polls of their jobs until they land: they draw nothing.
#include <string>

namespace ts::ui {

struct App;

void show_local_ai_panel(App& app);
void poll_text_recognition(App& app);
void poll_action_run(App& app);
// Adds the folder's PDFs to the combination (not built yet).
void add_combine_folder(App& app, const std::string& folder, bool include_subfolders);

}  // namespace ts::ui
