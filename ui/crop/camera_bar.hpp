#pragma once
// The camera tool's bar along the top of the page area: "Enhance page"
// while the corners are placed, then the clean-up's modes, its strength,
// quarter turns and "Done". Each choice is queued as the tab's page action;
// a strength is queued once, when the slider is let go.
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

inline constexpr std::uint8_t kCameraEnhanceAction = 8;
inline constexpr std::uint8_t kCameraDoneAction = 9;
inline constexpr std::uint8_t kCameraTurnAction = 10;
inline constexpr std::uint8_t kCameraReapplyAction = 11;

// The modes in the order the bar shows them, 0 original … 3 black and white.
inline constexpr const char* kCameraModeLabels[] = {"Original", "Colour", "Greyscale",
                                                    "Black and white"};

// Draws the bar while the camera tool is on; controls wait while the
// enhancement is being made.
void camera_bar(DocumentTab& tab, bool camera_tool_on, const ViewRect& view_area);

}  // namespace ts::ui
