#pragma once
// The Combine view's page preview: a modal window over the interface that
// shows one taken page of one file large, steps through the pages the
// file takes, and closes on its button, Escape or a click outside.
#include <cstdint>

#include "ui/combine_grid/grid_state.hpp"
#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

struct CombinePreviewSizes {
    float width = 320.0f;           // of the window's content
    float picture_height = 200.0f;  // of the picture area
};
CombinePreviewSizes preview_sizes(float screen_width, float screen_height);

// The page rectangle's size in the picture area, the render scale and the
// pixel size asked for, within `texture_limit` pixels a side before the
// rounding to 16.
struct CombinePreviewPicture {
    float page_width = 0.0f;  // points, on screen
    float page_height = 0.0f;
    float scale = 0.0f;
    std::uint32_t pixel_width = 0;
    std::uint32_t pixel_height = 0;
};
CombinePreviewPicture preview_picture(float w, float h, float area_width, float area_height,
                                      float pixels_per_point, float texture_limit);

// Run by the view every frame right after the list area.
void show_combine_preview(CombineFrame& frame, CombineGridState& grid);

// Run instead while the command palette is open: the preview's window
// closes, so that it neither covers nor blocks the palette, and the
// preview comes back as it was once the palette is gone.
void hide_combine_preview();

}  // namespace ts::ui
