#pragma once
// Stand-ins for the parts of the Combine view that land later: the toolbar,
// the file table, the page grid, the page preview, the list actions and
// adding a folder. They draw nothing and change nothing.
#include <memory>

namespace ts::ui {

struct CombineFrame;
struct CombineAction;
struct CombineState;
struct FileTransfers;
struct NoticeState;
class ShellContext;

void show_combine_toolbar(CombineFrame& frame);
void show_combine_file_table(CombineFrame& frame);
void draw_page_grid(CombineFrame& frame);
void show_combine_preview(CombineFrame& frame);
void apply_combine_action(CombineState& combine, const CombineAction& action);
// "Add folder…": says that it isn't available yet.
void pick_combine_folder(NoticeState& notice, bool include_subfolders);

}  // namespace ts::ui
