/*
 * Moves the selected page image or the selected objects by a step given in screen points.
 * nudged_page tells whether a step can be taken now and gives the geometry of the page, which
 * nudge_selection needs to turn the screen step into a page move and to make the edit. In both, an
 * image selection goes before an object selection.
 */
#include "ui/editing/object_nudge.hpp"

#include <cmath>

#include "engine/session_queries.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/image_overlay.hpp"
#include "ui/editing/object_selection.hpp"
#include "ui/prepare/drag_direction.hpp"

namespace ts::ui {

namespace {

void nudge_image(const Documents& documents, NoticeState& notice, DocumentTab& tab,
                 const engine::Session& session, engine::PageMove move) {
    // The edit names the image by page and index only, so the selection has to be confirmed before
    // a rectangle is built from it.
    if (!image_selection_current(documents, notice, tab)) return;
    const ImageSelection& s = tool_record<EditingTabRecord>(tab).image_selection;
    const cos::Rect& at = s.bounds_at_selection;
    // The same move is added to both corners, so the size stays: x from 10 to 30 moved by 5
    // becomes 15 to 35.
    const cos::Rect to{at.x0 + move.dx, at.y0 + move.dy, at.x1 + move.dx, at.y1 + move.dy};
    queue_image_edit(tab, session,
                     engine::edits::ImageOperation{engine::edits::ImageMove{to}, s.page, s.image});
}

}  // namespace

std::optional<PageGeometry> nudged_page(const DocumentTab& tab, const Editing& editing) {
    // Until the last step's edit has applied and the selection has followed
    // it, a further step would start from where the selection was.
    if (tab.pending_edit || editing.running_edit) return std::nullopt;
    const ImageSelection& image = tool_record<EditingTabRecord>(tab).image_selection;
    const ObjectSelection& objects = tool_record<EditingTabRecord>(tab).object_selection;
    std::optional<std::uint64_t> page;
    // An image selection in any mode shuts out the objects: while an image is being cropped there
    // is no page to nudge on, even if objects are selected too.
    if (image.mode != ImageMode::NothingSelected) {
        // Besides a plain selection this needs no drag under way and no rectangle still to be read
        // again, as the step starts from bounds_at_selection.
        if (image.mode == ImageMode::Selected && image.drag == ImageDragKind::None &&
            !image.refresh_after)
            page = image.page;
    } else if (objects.selection_active && !objects.selected_boxes.empty() &&
               objects.drag_phase == ObjectDragPhase::Idle && !objects.moved_boxes) {
        page = objects.selection_page;
    }
    if (!page) return std::nullopt;
    // A page that was not painted in the tab's frame has no geometry to convert with, so there is
    // no step.
    if (const PageGeometry* geometry = painted_page_geometry(tab.frame.area, *page))
        return *geometry;
    return std::nullopt;
}

void nudge_selection(const Documents& documents, NoticeState& notice, DocumentTab& tab,
                     const engine::Session& session, const PageGeometry& page,
                     ViewPoint screen_move) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    const float length = std::hypot(screen_move.x, screen_move.y);
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(length > 0)) return;
    // The direction is taken at the centre of the page and scaled by the length of the screen step
    // below, before page_move_delta makes the page move of it.
    const ViewPoint direction = drag_direction_in_page(page, page.rect.centre(), screen_move);
    const bool image = record.image_selection.mode != ImageMode::NothingSelected;
    const std::uint64_t shown =
        image ? record.image_selection.page : record.object_selection.selection_page;
    const auto move =
        engine::page_move_delta(session, shown, direction.x * length, direction.y * length);
    // Without a page move no edit is queued and the selection stays where it is.
    if (!move) return;
    if (image) {
        nudge_image(documents, notice, tab, session, *move);
    } else {
        tab.pending_edit = shift_object_boxes(record.object_selection, shown, *move);
    }
}

}  // namespace ts::ui
