#pragma once
// Measuring one line of text and shortening it with an ellipsis to a width.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// Width in points of the text laid out on one line in `font`.
float text_width(std::string_view text, FontId font);

inline constexpr std::size_t kElideMaxChars = 160;

// The longest start of the text (at most `max_chars` characters, cut at
// whole characters) that fits `max_width` with "…" after it; the text itself
// when it fits whole and was not cut; "…" alone, or empty, when nothing
// fits. A width that is not a positive finite number gives empty text.
std::string elide_to_width(std::string_view text, FontId font, float max_width,
                           std::size_t max_chars = kElideMaxChars);

// The text's first line, shortened as elide_to_width does (without a
// character limit); when a later line follows, it counts as cut, so the
// line keeps "…" after it.
std::string elide_first_line(std::string_view text, FontId font, float max_width);

// Draws the shortened text with its left edge at pos.x and its vertical
// centre at pos.y, clipped to 14 points above and below; the drawn text's
// rectangle.
ImRect elide_text(ImDrawList* list, ImVec2 pos, std::string_view text, FontId font, Color32 color,
                  float max_width);

// Paints the text on one line with its left edge at `x` and its vertical
// centre at `y`, cut with "…" where it passes `max_width` (a width of at
// most 1, or NaN, counts as 1). True when the text was cut.
bool paint_text_line(ImDrawList* list, std::string_view text, FontId font, Color32 color, float x,
                     float y, float max_width);

// Whether the current window's width is its own (or the content width it
// was given), not its content's, and the cursor is not in a table's column,
// whose width may follow its cells.
bool window_width_is_fixed();

// A control's label in the current ImGui font ("text", or "text##id" whose
// text alone is shown), its text cut with "…" where it passes `room`, so
// that a longer translation does not run into its neighbour; `cut` tells
// whether it was, for the whole label's tooltip. Only in a window of a
// fixed width: in one that fits its content, or in a table's column, the
// room grows with the label, which stays whole.
struct FittedLabel {
    std::string text;  // the label itself when whole; else the cut text alone
    bool cut = false;
};
FittedLabel fit_label_to_room(std::string_view label, float room);
// The same wherever the label stands (a menu row, which would otherwise
// widen its menu without end, or a control of a size its caller set).
FittedLabel elide_label(std::string_view label, float room);
// What to hand ImGui for the fitted `label`: the label itself when whole,
// else the cut text with the whole label after "###" as its id.
std::string fitted_imgui_label(const FittedLabel& fitted, std::string_view label);

}  // namespace ts::ui
