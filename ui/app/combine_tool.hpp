#pragma once
// The Combine files tool in the composed program: the records its view
// works on, and the finished combine opened as a new tab.
#include <optional>
#include <string>
#include <vector>

#include "ui/combine_ui/combine_frame.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct App;

CombineScope combine_scope(App& app);
// Files added are checked on the tool's worker when there is a window.
CombineWork combine_work(const App& app);
// Takes the files the worker checked, and opens a finished combine as
// "Combined.pdf"; the tool is emptied only once the tab is open, so a
// failed open keeps the list.
void poll_combine_job(App& app, OpenGenerated open = open_generated_document);
// Adds the folder's files as chosen files, scanned and read on the tool's
// worker; a folder without any still shows the Combine view.
void add_combine_folder(App& app, const std::string& folder, bool include_subfolders);
// The folder dialog's answer: the first path is the folder.
void combine_folder_picked(App& app, bool include_subfolders,
                           const std::vector<std::string>& paths);
// The progress boxes while a combine runs and while added files are checked.
std::optional<ProgressNotice> combine_progress(const App& app);
std::optional<ProgressNotice> combine_checking_progress(const App& app);

}  // namespace ts::ui
