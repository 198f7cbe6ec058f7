#pragma once
// One row of the Combine file table: the drag grip, the cells in the
// table's column order, selection clicks, the drop line and the row menu.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

inline constexpr const char* kCombineRowPayload = "combine-row";
// A row of the table is being dragged: its payload names it by position.
bool combine_rows_dragged();

void draw_combine_row(CombineFrame& frame, std::size_t row,
                      const std::array<std::uint8_t, 5>& column_order);
// The six dots of the grip, brighter while hovered or while rows are dragged.
void paint_row_grip(const ThemePalette& palette, bool rows_dragged);
void row_unlock_menu_item(std::optional<CombineAction>& action, std::size_t row,
                          std::pair<float, float> anchor);
void show_combine_pages_cell(CombineFrame& frame, std::size_t row);
void show_combine_status_cell(CombineFrame& frame, std::size_t row);

// The messages of the Warnings cell: errors, then warnings.
struct RowMessages {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};
RowMessages combine_row_messages(const CombineFrame& frame, std::size_t row);

}  // namespace ts::ui
