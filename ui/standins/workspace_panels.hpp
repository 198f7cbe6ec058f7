#pragma once
// Stand-ins for the comparison view, adding a folder to Combine, the local
// assistant and the poll of text recognition until they land: they draw
// nothing.
#include <cstddef>
#include <string>

namespace ts::ui {

struct App;

void show_compare_view(App& app, std::size_t older_tab, std::size_t newer_tab);
void show_local_ai_panel(App& app);
void poll_text_recognition(App& app);
// Adds the folder's PDFs to the combination (not built yet).
void add_combine_folder(App& app, const std::string& folder, bool include_subfolders);

}  // namespace ts::ui
