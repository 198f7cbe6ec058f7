#pragma once
// Windows whose picture the toolkit finishes only in the next frame, which
// an idle loop must still draw: a window hidden this frame to measure its
// size (a popup that just opened, a new auto-sized window), a window whose
// scroll bar shows or goes next frame, since the toolkit decides that from
// the last frame's contents (a new scrolling list, a list that grew past its
// height or shrank into it), and a window sized to its contents whose
// contents changed size (it takes their size next frame).
#include <imgui.h>

namespace ts::ui {

bool windows_settling(ImGuiContext* context);

// The frames an idle loop still draws for settling windows: the next one
// after a frame that left a window settling, but no more than kMost in a row
// without input, so that a window that never settles cannot keep the loop
// drawing while the user does nothing.
class SettlingFrames {
  public:
    static constexpr int kMost = 4;
    // After a frame (`had_input`: it had the user's input): whether the
    // next frame is due for the toolkit's sake.
    bool next_frame_due(ImGuiContext* context, bool had_input);

  private:
    int in_a_row_ = 0;
};

}  // namespace ts::ui
