#pragma once
// The links tool's frames on a page: every link of the page, the selected
// one wider and in full colour, and the area of a new link being drawn.
#include "ui/canvas/page_steps.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

inline constexpr Color32 kLinkFrameColour{20, 115, 230, 255};
inline constexpr float kOtherLinkFactor = 0.6f;  // of the colour, for links not selected
inline constexpr Color32 kNewLinkFill{2, 9, 18, 20};

// The page step.
void link_frames_step(PageStepContext& step);

}  // namespace ts::ui
