#pragma once
// Stand-ins for the parts of the Combine view that land later: the page
// grid, its page-size control and the page preview. They draw nothing and
// change nothing.
namespace ts::ui {

struct CombineFrame;

// False while the grid isn't built: the view draws the file table instead.
bool draw_page_grid(CombineFrame& frame);
void page_size_control(CombineFrame& frame);
void show_combine_preview(CombineFrame& frame);

}  // namespace ts::ui
