#pragma once
// The Combine list view's file table: its columns (titles, widths, order
// kept in the settings), the header with its column events, and the rows.
#include <array>
#include <optional>
#include <string>
#include <variant>

#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

namespace column_event {
struct Sort {
    CombineColumn column = CombineColumn::Name;
};
struct Move {
    CombineColumn column = CombineColumn::Name;
    CombineColumn target = CombineColumn::Name;
    bool after = false;
};
struct Reset {};
}  // namespace column_event
// What the header reported in one frame.
using ColumnEvent = std::variant<column_event::Sort, column_event::Move, column_event::Reset>;

using ColumnWidths = std::array<float, 5>;  // by column value

std::string combine_column_title(CombineColumn column);
float combine_column_minimum(CombineColumn column);

// The widths for this frame: the stored ones, else the defaults for the
// list area's width (a basis moved by more than a point starts a new table).
ColumnWidths combine_table_widths(CombineState& combine, const CombineColumns& columns,
                                  float area_width, float item_spacing);
// Stores the widths the table used when one moved by more than half a point.
void store_reported_widths(CombineColumns& columns, const ColumnWidths& handed,
                           const ColumnWidths& reported);
// Sorting becomes the frame's action; moving and resetting columns change
// the settings at once and start a new table.
void apply_column_event(CombineState& combine, CombineColumns& columns, const ColumnEvent& event,
                        std::optional<CombineAction>& action);

void show_combine_file_table(CombineFrame& frame);
// One heading: its title, the sort chevron, a click to sort, a drag to move.
void draw_column_header_cell(CombineColumn column, std::uint8_t sort_column,
                             std::uint8_t sort_order, const ThemePalette& palette,
                             std::optional<ColumnEvent>& event);
void reset_columns_menu(std::optional<ColumnEvent>& event);

}  // namespace ts::ui
