#pragma once
// The comment layer of one painted page: between page space (PDF points, y
// upward) and the screen (y downward), the screen shape of a comment, the
// topmost comment under a point, the eight resize handles and the resize
// rule that the live frame and the final edit share.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/view_session.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

// A page's place on the screen: its painted rectangle, its laid-out size and
// the view rotation.
using PagePlacement = PageGeometry;

struct CommentLayer {
    PageToolKind mode = PageToolKind::Select;
    std::optional<CommentKind> tool;
    std::uint64_t page = 0;
    PagePlacement placement;
    std::span<const PageInfo> pages;                 // by page index
    std::span<const annot::CommentRecord> comments;  // grouped by page
    std::span<const LinkArea> links;
    std::span<const ToolStyle> styles;
    bool comments_editable = false;
    bool comments_hidden = false;
};

// Highlight, Underline, StrikeOut and Squiggly: marks on the page's text,
// laid out by their quadrilaterals.
bool is_text_markup(std::string_view subtype);

inline constexpr float kHitMargin = 3.0f;      // screen points around a comment
inline constexpr float kHandleReach = 7.0f;    // screen points around a handle
inline constexpr float kMinResizeSide = 4.0f;  // screen points

ViewPoint page_to_screen_point(const CommentLayer& layer, PdfPoint point);
PdfPoint comment_screen_to_page(const CommentLayer& layer, ViewPoint point);
// Min and max per axis of both corners in page space.
std::array<double, 4> comment_screen_rect_to_page(const CommentLayer& layer, const ViewRect& rect);
// Not finite when a corner is not.
ViewRect comment_rect_to_screen(const PagePlacement& placement, std::span<const PageInfo> pages,
                                std::uint64_t page, const std::array<float, 4>& rect);

// One rectangle per quadrilateral of a text markup, else the /Rect; nothing
// for a shape that is not all numbers.
std::vector<ViewRect> comment_screen_shape(const CommentLayer& layer,
                                           const annot::CommentRecord& comment);

// One rectangle per quadrilateral of any comment that has some, else the
// /Rect: the areas a Redact mark covers.
std::vector<ViewRect> comment_quad_areas(const CommentLayer& layer,
                                         const annot::CommentRecord& comment);

// The topmost (last in /Annots) comment of the page within 3 points of the
// point; replies and pop-ups never; none while comments are hidden.
const annot::CommentRecord* comment_at_point(const CommentLayer& layer, ViewPoint point);

// The selected comment of the page (not a reply, not a pop-up), or none.
const annot::CommentRecord* layer_comment(const CommentLayer& layer, std::uint64_t index);

// The eight handle points of a rectangle in test order: top-left,
// top-centre, top-right, right-centre, bottom-right, bottom-centre,
// bottom-left, left-centre.
std::array<CommentResizeHandle, 8> handle_order();
ViewPoint handle_point(const ViewRect& rect, CommentResizeHandle handle);

// The handle of an editable box comment within 7 points of the point, the
// first in test order.
std::optional<CommentResizeHandle> resize_handle_at(const annot::CommentRecord* comment,
                                                    const CommentLayer& layer, ViewPoint point);

// The rectangle `rect` dragged by `handle` through `movement`; the aspect
// is kept when the drag began with it or, else, while Shift is held.
ViewRect resized_rect(const ViewRect& rect, CommentResizeHandle handle, ViewPoint movement,
                      bool keep_aspect, float ratio, bool shift);

// Where the comment is drawn this frame: after a move or resize still
// waiting as the pending edit, or while one is dragged.
ViewRect comment_screen_rect(const CommentLayer& layer, const annot::CommentRecord& comment,
                             const CommentDrag& drag, std::optional<ViewPoint> pointer, bool shift,
                             const engine::DocumentEdit* pending);

// The pointer in the rectangle (edges included): the press origin while a
// button is held, else the latest position.
std::optional<ViewPoint> pointer_pos_in_rect(std::optional<ViewPoint> latest,
                                             std::optional<ViewPoint> press, bool button_held,
                                             const ViewRect& rect);

// Whether, in Fill & Sign mode, the pointer belongs to a Fill & Sign item.
bool pointer_on_fill_sign_item(const CommentLayer& layer, const CommentDrag& drag,
                               std::optional<std::pair<std::uint64_t, std::uint64_t>> selected,
                               std::optional<ViewPoint> pointer);

ViewPoint clamp_to_rect(const ViewRect& rect, ViewPoint point);

}  // namespace ts::ui
