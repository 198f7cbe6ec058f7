#pragma once
// Framed widgets outlined as the text fields are.

namespace ts::ui {

// While it lives, the toolkit's own fields, sliders, combos and buttons are
// drawn with a border: for areas of the field colour (the side panels, the
// tool popups), where their frames would not show.
class OutlinedFrames {
  public:
    OutlinedFrames();
    ~OutlinedFrames();
    OutlinedFrames(const OutlinedFrames&) = delete;
    OutlinedFrames& operator=(const OutlinedFrames&) = delete;
};

}  // namespace ts::ui
