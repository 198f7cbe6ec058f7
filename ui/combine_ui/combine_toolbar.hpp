#pragma once
// The Combine view's toolbar: adding files and open documents, moving,
// removing and unlocking the selected files, the list's undo and redo, the
// grid and list switch, and the grid's own controls; with the two menus
// the add controls open.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/combine_ui/combine_frame.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

void show_combine_toolbar(CombineFrame& frame);

// A 30-point icon button; a disabled one reports no click and explains
// itself with `disabled_tooltip`.
Response toolbar_icon_button(bool enabled, std::string_view icon, std::string_view tooltip,
                             std::string_view disabled_tooltip);
struct SplitPill {
    Response main;
    Response menu;
};
// "Add files…" with the part that opens the menu of more ways to add.
SplitPill split_pill(std::string_view label, std::string_view menu_tooltip);

// A menu entry: the icon at 15 points, then the label; true when clicked.
bool menu_icon_item(std::string_view icon, std::string_view label);
void add_files_menu(CombineScope& scope);
// The documents open in tabs: (tab position, title), in tab order.
std::vector<std::pair<std::size_t, std::string>> open_document_candidates(
    const Documents& documents);
void open_documents_menu(CombineScope& scope,
                         const std::vector<std::pair<std::size_t, std::string>>& candidates);

// "Remove", "Remove {name}", "Remove {n} files", "Remove page"...
std::string remove_button_label(const CombineState& combine, std::size_t selected_count);

}  // namespace ts::ui
