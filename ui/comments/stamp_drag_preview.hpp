#pragma once
// Dragging a stamp over a page that does not show it twice: while a stamp is
// selected, a worker takes its picture and a copy of the document without
// it, and the page is rendered once more from that copy on a pool of its
// own; during the move or resize, and until the page image shows the
// result, the page is painted from that background with the stamp's picture
// on top at its new place. Until the worker is done the stamp drags as a
// frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "engine/picture_stamp_drag.hpp"
#include "render/render_request.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/stamp_preview_state.hpp"

namespace ts::ui {

class TextureStore;

inline constexpr double kStampBackgroundLongSide = 2048.0;  // pixels
inline constexpr double kStampBackgroundRepaint = 0.016;    // seconds while it is awaited

// The work that takes a stamp's picture and the document without it; it
// runs on a worker and must hold copies of what it reads. Empty: the stamp
// has nothing to prepare.
using StampPreparation = std::function<std::optional<engine::PictureStampDrag>()>;

// The background's scale: the render scale, capped so that the page's long
// side stays within 2048 pixels; the key is the scale in thousandths.
struct StampBackgroundScale {
    float scale = 1.0f;
    std::uint64_t key = 0;
};
StampBackgroundScale stamp_background_scale(double displayed_width, double displayed_height,
                                            float render_scale);

// Width over height of the picture as shown on a page turned by `page_rotate`.
float stamp_preview_aspect(std::uint32_t width, std::uint32_t height, std::int64_t page_rotate,
                           std::uint64_t stamp_rotation);

// Replaces the key; a different one (or none) drops the preview and the
// aspect. True when the key changed, so that a new preview may be made.
bool replace_stamp_key(StampDragPreview& preview, std::optional<StampPreviewKey> key);

// Makes the preview from a prepared drag: the picture's texture, a
// one-worker pool over the document without the stamp, nothing requested
// yet.
void start_stamp_preview(StampDragPreview& preview, engine::PictureStampDrag drag,
                         std::int64_t page_rotate, TextureStore& textures);

// Asks the pool for the background at `scale` unless it was asked already,
// and takes what it finished: the background for that key replaces the held
// one, an error drops the preview. True while the background is awaited (the
// view then repaints every 16 ms).
bool advance_stamp_background(StampDragPreview& preview, std::uint64_t page,
                              StampBackgroundScale scale, TextureStore& textures);

// Whether the stamp is painted from the preview: moved or resized by the
// pointer, by the pending edit, or held after the edit was applied.
bool stamp_dragged(const StampDragPreview& preview, const CommentDrag& drag,
                   const std::optional<engine::DocumentEdit>& pending, std::uint64_t page);

// After an edit was applied: a move or resize of the previewed stamp keeps
// the preview under the new edit counter and holds it; any other edit takes
// the key away, so that the next frame drops the preview.
void stamp_preview_after_edit(StampDragPreview& preview, const engine::DocumentEdit& edit,
                              std::uint64_t edit_counter);

// A new image of `page` arrived: the held preview gives way to it.
void stamp_preview_page_image(StampDragPreview& preview, std::uint64_t page);

// Where a stamp's picture and the document without it come from: called on
// the interface thread once per selected stamp, it gives the work for the
// worker.
using StampSource = std::function<StampPreparation(std::uint64_t page, std::uint64_t index)>;

struct StampPreviewInputs {
    PageTool tool = PageTool::Select;
    bool suspended = false;                                           // comments hidden
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;  // page, annotation index
    std::uint64_t edit_counter = 0;
    std::span<const annot::CommentRecord> records;
    std::span<const PageInfo> pages;
    float render_scale = 1.0f;
};

// The key under the select or Fill & Sign tool with a comment selected.
std::optional<StampPreviewKey> stamp_preview_key(const StampPreviewInputs& in);

// One frame of a tab: follows the selection, starts the preparation of a
// selected stamp and makes its preview when it is done, asks for its
// background and takes it. True while the preparation or the background is
// awaited.
bool drive_stamp_preview(StampDragPreview& preview, const StampPreviewInputs& in,
                         const StampSource& source, TextureStore& textures);

// Drops the preview, releasing its textures.
void drop_stamp_preview(StampDragPreview& preview, TextureStore& textures);

}  // namespace ts::ui
