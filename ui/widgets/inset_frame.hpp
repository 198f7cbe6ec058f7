#pragma once
// The inset frame of dialogs (logs, lists, previews): an inner margin of 8,
// corners of 6 and the panel grey as fill, scrolling once its content is
// taller than `max_height`; it is as tall as its content was last frame,
// never below `min_content` plus the margins.
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

class InsetFrame {
  public:
    InsetFrame(const char* id, const ThemePalette& palette, float max_height, float min_content);
    ~InsetFrame();
    InsetFrame(const InsetFrame&) = delete;
    InsetFrame& operator=(const InsetFrame&) = delete;
    // False when nothing inside needs drawing this frame.
    bool visible() const { return visible_; }

  private:
    bool visible_ = false;
    unsigned height_key_ = 0;
};

}  // namespace ts::ui
