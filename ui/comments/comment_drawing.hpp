#pragma once
// New comments drawn on a page: the geometry of a finished drag or vertex
// list, the shapes just drawn (painted until the page image shows them),
// the eraser's edit, where an insert-text caret goes, the box of a new text
// box, and the preview of a tool's shape.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "annot/new_comment.hpp"
#include "engine/document_edit.hpp"
#include "text/page_text.hpp"
#include "ui/comments/comment_layer.hpp"
#include "ui/comments/comment_layer_state.hpp"

namespace ts::ui {

// The annotation layer's point for a point of the page in PDF space.
annot::Point annot_point_of(PdfPoint p);

inline constexpr double kMinShapeSide = 2.0;      // page units
inline constexpr double kRecentShapeLife = 20.0;  // seconds
inline constexpr std::size_t kMaxRecentShapes = 16;

// The new comment's geometry from the points in the order collected; none
// for a shape too small, too few vertices, or a kind that draws none.
std::optional<annot::NewCommentKind> shape_from_drag(CommentKind kind,
                                                     std::span<const PdfPoint> points);

// Drops the last vertex of a polygon, connected-lines or cloud trail (the
// trail with it when none is left); false for any other drag.
bool remove_last_vertex(CommentLayerState& state);

void remember_drawn_shape(CommentLayerState& state, double now, std::uint64_t page,
                          CommentKind kind, std::span<const PdfPoint> points);
// Removes the page's shapes whose comment has been applied.
void forget_drawn_shapes(CommentLayerState& state, std::uint64_t page);

// The layer's zoom: screen points per page point (the laid-out width floored at 1).
float layer_zoom(const CommentLayer& layer);

// The batch "Erase" over the unlocked drawings the path (page space) comes
// near, highest index first; none when it touches no drawing.
std::optional<engine::DocumentEdit> eraser_edit(const CommentLayer& layer,
                                                std::span<const PdfPoint> path);

struct CaretPlace {
    PdfPoint position;
    double size = 0;  // page units
};
// Where an insert-text caret goes for a point in page units (from the
// displayed page's top-left corner); none off an upright text run.
std::optional<CaretPlace> insert_caret_at(const PageInfo& page, const text::PageText& text, float x,
                                          float y);

// The page rectangle (x0, y0, x1, y1) of a new text box showing `text`,
// its top-left corner at the anchor as the user sees the page.
std::array<double, 4> fit_text_box(PdfPoint anchor, std::string_view text, double font_size,
                                   std::uint16_t rotation);

// The preview of a shape in progress or just drawn; `hover` is where the
// pointer is, for the vertex tools' open segment.
void draw_tool_preview(ImDrawList& draw, const CommentLayer& layer, CommentKind kind,
                       std::span<const PdfPoint> points, std::optional<ViewPoint> hover);

}  // namespace ts::ui
