/*
 * Draws nothing for combining, and draw_page_grid answers false each time.
 */
#include "ui/standins/combine.hpp"

namespace ts::ui {

bool draw_page_grid(CombineFrame&) { return false; }
void page_size_control(CombineFrame&) {}
void show_combine_preview(CombineFrame&) {}

}  // namespace ts::ui
