#pragma once
// Small pieces that dialogs and panels draw inside themselves: the OK of a
// dialog footer, the value cell of a properties row and one card of the
// comparison's text differences.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compare/text_diff.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// "OK"; greyed and never clicked while the caller's input is incomplete.
Response ok_footer_button(bool input_complete);
// A footer of that OK and "Cancel", from the right-hand edge: 0 for OK, 1
// for Cancel, none without a click.
std::optional<std::size_t> ok_cancel_footer(bool input_complete);

// How a value cell stands in its row.
enum class CellAlign : std::uint8_t { Left, Centre, Right };
// The 420-point column of the value between the row's edges, its edges on
// the nearest 1/32 point.
std::array<float, 2> property_value_column(float left, float right, CellAlign align);
// The value, or "-" in the placeholder colour when it is empty; the
// window's used region grows to the column.
void property_value_cell(CellAlign align, std::string_view value, Color32 placeholder);

// "{kind} · page {p}" with the kind 0 Inserted, 1 Deleted, 2 Replaced and
// the page counted from 1.
std::string difference_card_label(std::uint8_t kind, std::uint64_t page_index);
// The label in its colour over a button with the change's text.
Response difference_card(std::uint8_t kind, std::uint64_t page_index, Color32 label_colour,
                         std::string_view text, bool selected);

// The colour of a change kind: its chip in the comparison's rows and counts.
Color32 change_kind_colour(compare::ChangeKind kind);
// One row of the comparison's changes: a chip in the kind's colour beside
// the change's card, labelled with its page in the newer document; true
// when clicked.
bool compare_change_row(std::string_view text, const compare::TextChange& change,
                        const ThemePalette& palette, bool selected);

}  // namespace ts::ui
