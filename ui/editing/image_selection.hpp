#pragma once
// The tab's selection of an image drawn on a page: which image, what the
// pointer is doing with it, and the crop rectangle while it is cropped.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "cos/geometry.hpp"
#include "edit/page_images.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

enum class ImageMode : std::uint8_t {
    Cropping = 0,
    DraggingCropHandle = 1,
    Selected = 2,
    NothingSelected = 3,
};

enum class ImageDragKind : std::uint8_t { Move = 0, Resize = 1, None = 2 };

inline constexpr int kCropMoveHandle = 8;

struct ImageSelection {
    ImageMode mode = ImageMode::NothingSelected;
    std::uint64_t page = 0;
    std::uint64_t image = 0;
    // The image's full page rectangle when it was selected (or after this
    // selection's own edit applied): an image edit first checks that the
    // image at (page, image) still lies there.
    cos::Rect bounds_at_selection;
    // Set when this selection's edit is waiting: the edit count before it,
    // so the rectangle is read again once that one edit applied.
    std::optional<std::uint64_t> refresh_after;
    // Move and resize drags (screen points).
    ImageDragKind drag = ImageDragKind::None;
    ViewPoint drag_start;
    ViewPoint anchor;
    ViewRect start_rect;  // the visible rectangle when the drag began
    ViewRect start_full;  // the full rectangle then
    ViewRect dragged;     // where the visible rectangle is now
    ViewRect dragged_full;
    // Cropping: the rectangle kept (page space) and the handle drag.
    double crop_x0 = 0, crop_y0 = 0, crop_x1 = 0, crop_y1 = 0;
    int handle = 0;  // 0–3 corners, 4–7 edges, 8 the whole rectangle
    ViewPoint handle_start;
    ViewRect crop_at_start;  // screen
};

// The page images the overlay shows, read once per document state.
struct PageImageLists {
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    std::map<std::uint64_t, std::vector<edit::ImagePlacement>> pages;
};

}  // namespace ts::ui
