#pragma once
// One line of controls in the interface's reading direction: left to right,
// or in a right-to-left interface from the row's right edge leftwards, so the
// first control stands at the right.
#include <imgui.h>

#include <string_view>

namespace ts::ui {

class ControlRow {
  public:
    // The row starts at the cursor and is as wide as the available width.
    ControlRow();

    // Puts the cursor where the next control, `width` wide and `height`
    // high, goes: on the row's line and vertically centred on its controls'
    // height (a height of 0 is the frame height).
    void place(float width, float height = 0.0f);

  private:
    bool right_to_left_;
    ImVec2 start_;
    float right_;  // the right edge left of the controls placed so far
    bool placed_ = false;
};

// The width of a one-line label of display text (nothing after "##").
float label_width(std::string_view text);

}  // namespace ts::ui
