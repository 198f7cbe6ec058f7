#pragma once
// The crop tool and the camera-corner tool on a page. Dragging a rectangle
// crops the page to it (one page-boxes edit); a double click asks for the
// Set Page Boxes form of the page. The camera tool keeps four corners of a
// photographed document on the current page and lets the user drag them.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/document_edit.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/page_tool_state.hpp"

namespace ts::ui {

inline constexpr float kMinCropSide = 4.0f;       // screen points
inline constexpr float kCornerGrabDistance = 12.0f;  // screen points
inline constexpr float kCornerInset = 0.05f;      // of the page's width and height

// The page-boxes edit cropping the page to the PDF rectangle.
engine::DocumentEdit crop_page_edit(std::uint64_t page, const std::array<double, 4>& rect);

// Corners placed 5 % inside a page of the size (points), not being dragged.
CameraCorners placed_corners(std::uint64_t page, ViewSize size);

// The corners on the screen over the painted page.
std::array<ViewPoint, 4> corner_screen_points(const PageGeometry& geometry,
                                              const CameraCorners& corners);

// The corner within the grab distance of the point, the nearest one (the
// lower index on ties); none beyond it.
std::optional<std::uint64_t> corner_at(const std::array<ViewPoint, 4>& screen, ViewPoint point);

// The page step.
void crop_and_camera_corners(PageStepContext& step);

}  // namespace ts::ui
