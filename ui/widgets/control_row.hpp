#pragma once
// One line of controls in the interface's reading direction: left to right,
// or in a right-to-left interface from the row's right edge leftwards, so the
// first control stands at the right.
#include <imgui.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace ts::ui {

class ControlRow {
  public:
    // The row starts at the cursor and is `width` wide (the available width
    // where negative).
    explicit ControlRow(float width = -1.0f);

    // Puts the cursor where the next control, `width` wide and `height`
    // high, goes: on the row's line, `spacing` after the control before it
    // (the item spacing where negative), and vertically centred on its
    // controls' height (a height of 0 is the frame height).
    void place(float width, float height = 0.0f, float spacing = -1.0f);

  private:
    bool right_to_left_;
    ImVec2 start_;
    float left_;  // the left edge of the controls placed so far
    bool placed_ = false;
};

// The width of a one-line label of display text (nothing after "##").
float label_width(std::string_view text);

// One control of a row: the width it takes, how it draws itself where the
// cursor stands, and the space before it on its line (the item spacing where
// negative).
struct RowControl {
    float width;
    std::function<void()> draw;
    float spacing = -1.0f;
};

// A label of display text, aligned to the frames beside it.
RowControl label_control(std::string_view text);

// Draws the controls on one line; where they would pass the row's width (the
// available width where negative), those from `wrap_at` on take a line of
// their own below, so that none is cut off at the edge (a narrow dialog, or
// another language's longer labels).
void wrapping_row(std::span<const RowControl> row, std::size_t wrap_at, float width = -1.0f);

// The width of a toolkit button showing `label`.
float toolkit_button_width(std::string_view label);

}  // namespace ts::ui
