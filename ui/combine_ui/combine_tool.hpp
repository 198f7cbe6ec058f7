#pragma once
// The Combine files tool in the program: the records its view works on,
// the files it adds from a folder, and the finished combine opened as a
// new tab.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/combine_ui/combine_frame.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

// `grid` reaches the page grid's view, which lies above this area.
CombineScope combine_scope(CombineState& combine, CombineGridHooks grid, const AreaScope& scope);
// Files added are checked on the tool's worker when there is a window.
CombineWork combine_work(const AreaScope& scope);

// Takes the files the worker checked, and opens a finished combine as
// "Combined.pdf"; the tool is emptied only once the tab is open, so a
// failed open keeps the list.
void poll_combine_job(CombineState& combine, const AreaScope& scope,
                      OpenGenerated open = open_generated_document);

// Reads chosen files for the Combine list, in order, while they fit into
// `room`: a file past it is refused, and one that can't be read stops the
// reading and leaves every file out. Runs on the Combine tool's worker.
CombineGathered read_chosen_combine_files(const std::vector<std::string>& paths,
                                          std::uint64_t room);

// Adds the folder's files as chosen files, scanned and read on the tool's
// worker; a folder without any still shows the Combine view.
void add_combine_folder(CombineState& combine, const AreaScope& scope, const std::string& folder,
                        bool include_subfolders);
// The folder dialog's answer: the first path is the folder.
void combine_folder_picked(CombineState& combine, const AreaScope& scope, bool include_subfolders,
                           const std::vector<std::string>& paths);
// The progress boxes while a combine runs and while added files are checked.
std::optional<ProgressNotice> combine_progress(const CombineState& combine);
std::optional<ProgressNotice> combine_checking_progress(const CombineState& combine);

}  // namespace ts::ui
