#include "ui/standins/combine.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

void show_combine_toolbar(CombineFrame&) {}
void show_combine_file_table(CombineFrame&) {}
void draw_page_grid(CombineFrame&) {}
void show_combine_preview(CombineFrame&) {}
void apply_combine_action(CombineState&, const CombineAction&) {}
void pick_combine_folder(NoticeState& notice, bool) { not_built(notice, "Adding a folder"); }

}  // namespace ts::ui
