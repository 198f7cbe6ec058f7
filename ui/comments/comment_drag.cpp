/*
 * Turns one frame of pointer input over a page into a selection, a drag in progress, or an edit
 * left in pending_edit. A press that becomes a drag stores a move or resize in the tab's state,
 * where it stays across frames until the release lets finish_drag make one edit of it. The steps
 * run in a fixed order: hover cursor, drag start, drag end, click, double click. Later steps rely
 * on what earlier ones set, above all the consumed flag.
 */
#include "ui/comments/comment_drag.hpp"

#include <imgui.h>

#include <cmath>

#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

PointerShape resize_shape(CommentResizeHandle h) {
    if (h.dx == 0) return PointerShape::ResizeVertical;
    if (h.dy == 0) return PointerShape::ResizeHorizontal;
    // Screen y grows downward, so equal dx and dy lie on the diagonal from top left to bottom
    // right.
    return h.dx == h.dy ? PointerShape::ResizeNwSe : PointerShape::ResizeNeSw;
}

void set_cursor(PointerShape shape) {
    if (ImGui::GetCurrentContext()) set_pointer_shape(ImGui::GetCurrentContext(), shape);
}

bool link_under(const CommentLayer& layer, ViewPoint p) {
    for (const LinkArea& link : layer.links) {
        if (link.page != layer.page || !finite_area(link.area)) continue;
        const ViewRect r =
            comment_rect_to_screen(layer.placement, layer.pages, layer.page, link.area);
        if (r.contains(p)) return true;
    }
    return false;
}

bool drag_on_page(const CommentDrag& drag, std::uint64_t page) {
    if (const auto* m = std::get_if<CommentMove>(&drag)) return m->page == page;
    if (const auto* r = std::get_if<CommentResize>(&drag)) return r->page == page;
    return false;
}

void start_resize(const CommentLayer& layer, CommentTabRefs& tab, const annot::CommentRecord& s,
                  CommentResizeHandle handle, ViewPoint press) {
    CommentResize resize{s.page, s.index, handle, press, false, 0};
    // The stored aspect applies to one comment, so its page and index must both match before it is
    // used.
    if (tab.stamp_aspect &&
        tab.stamp_aspect->first == std::pair{std::uint64_t(s.page), std::uint64_t(s.index)}) {
        const float aspect = tab.stamp_aspect->second;
        resize.keep_aspect = true;
        // The ratio is for the screen: a stamp of aspect 2 on a page turned by 90 degrees resizes
        // at 0.5.
        resize.ratio = quarter_turns(layer.placement.rotation) % 2 == 1 ? 1 / aspect : aspect;
    } else if (s.fill_sign && s.subtype == "Ink") {
        // This ratio comes from the rectangle on screen, so it needs no correction for rotation. A
        // zero height leaves the resize free and avoids the division.
        const ViewRect r = comment_rect_to_screen(layer.placement, layer.pages, s.page, s.rect);
        if (r.height() > 0) {
            resize.keep_aspect = true;
            resize.ratio = r.width() / r.height();
        }
    }
    tab.state.drag = resize;
}

void finish_drag(const CommentLayer& layer, CommentTabRefs& tab, ViewPoint pointer, bool shift) {
    if (const auto* move = std::get_if<CommentMove>(&tab.state.drag);
        move && move->page == layer.page) {
        // The copy is needed because the next line destroys the variant's member that move points
        // to.
        const CommentMove m = *move;
        tab.state.drag = std::monostate{};
        // The drag is already cleared here, so a press that barely moved ends without an edit.
        if (std::hypot(pointer.x - m.press.x, pointer.y - m.press.y) < kMinMoveDistance) return;
        // Both ends go through the same conversion, so their difference is a page-space offset
        // whatever the zoom or rotation.
        const PdfPoint a = comment_screen_to_page(layer, m.press);
        const PdfPoint b = comment_screen_to_page(layer, pointer);
        tab.pending_edit = engine::edits::MoveComment{m.page, m.index, b.x - a.x, b.y - a.y};
        return;
    }
    const auto* resize = std::get_if<CommentResize>(&tab.state.drag);
    if (!resize || resize->page != layer.page) return;
    const CommentResize r = *resize;
    tab.state.drag = std::monostate{};
    const annot::CommentRecord* c = layer_comment(layer, r.index);
    // The comment is looked up again by index at release, and without it the resize is dropped.
    if (!c) return;
    const ViewRect from = comment_rect_to_screen(layer.placement, layer.pages, c->page, c->rect);
    const ViewRect to = resized_rect(from, r.handle, {pointer.x - r.press.x, pointer.y - r.press.y},
                                     r.keep_aspect, r.ratio, shift);
    // Written as a negated test so that a NaN side is refused as well as one that is too small.
    if (!(to.width() >= kMinResizeSide && to.height() >= kMinResizeSide)) return;
    const auto page_rect = comment_screen_rect_to_page(layer, to);
    tab.pending_edit = engine::edits::ResizeComment{
        {page_rect[0], page_rect[1], page_rect[2], page_rect[3]}, r.page, r.index};
}

}  // namespace

bool comment_drag_interaction(const CommentLayer& layer, CommentTabRefs tab,
                              const CommentPointer& p) {
    const annot::CommentRecord* selected = tab.selected && tab.selected->first == layer.page
                                               ? layer_comment(layer, tab.selected->second)
                                               : nullptr;
    bool consumed = false;

    if (p.latest && p.shape_free) {
        if (const auto handle = resize_handle_at(selected, layer, *p.latest)) {
            set_cursor(resize_shape(*handle));
        } else if (const annot::CommentRecord* c = comment_at_point(layer, *p.latest)) {
            set_cursor(layer.comments_editable && !is_text_markup(c->subtype)
                           ? PointerShape::Move
                           : PointerShape::PointingHand);
        }
    }

    if (p.drag_started && p.press_inside && p.press) {
        // Handles come before comment bodies, so a press on a handle resizes the selected comment
        // even where another comment lies beneath.
        if (const auto handle = resize_handle_at(selected, layer, *p.press)) {
            start_resize(layer, tab, *selected, *handle, *p.press);
            consumed = true;
        } else if (const annot::CommentRecord* c = comment_at_point(layer, *p.press);
                   c && !is_text_markup(c->subtype)) {
            tab.selected = std::pair{std::uint64_t(c->page), std::uint64_t(c->index)};
            tab.reveal_selected = true;
            consumed = true;
            // Without edit rights the press still selects the comment and uses the pointer, but
            // starts no move.
            if (layer.comments_editable) tab.state.drag = CommentMove{c->page, c->index, *p.press};
        }
    }

    // This must come before finish_drag, which clears the drag: the release frame still counts as
    // used.
    if (drag_on_page(tab.state.drag, layer.page)) consumed = true;

    if (p.drag_stopped && p.latest) finish_drag(layer, tab, *p.latest, p.shift);

    const bool on_page = p.latest && layer.placement.rect.contains(*p.latest);
    // A click with no pointer position deselects; one with a position off this page leaves the
    // selection alone.
    if (p.clicked) {
        if (!p.latest) {
            tab.selected.reset();
        } else if (on_page) {
            const bool idle = std::holds_alternative<std::monostate>(tab.state.drag);
            // In select mode a plain click on a link under a highlight deselects and leaves
            // consumed false, so the caller can still act on the click.
            const bool on_link = layer.mode == PageToolKind::Select && !consumed && idle &&
                                 !p.double_clicked && link_under(layer, *p.latest);
            const annot::CommentRecord* c = comment_at_point(layer, *p.latest);
            if (!c || (c->subtype == "Highlight" && on_link)) {
                tab.selected.reset();
            } else {
                tab.selected = std::pair{std::uint64_t(c->page), std::uint64_t(c->index)};
                tab.reveal_selected = true;
                consumed = true;
            }
        }
    }

    if (p.double_clicked && on_page && layer.comments_editable) {
        if (const annot::CommentRecord* c = comment_at_point(layer, *p.latest)) {
            tab.selected = std::pair{std::uint64_t(c->page), std::uint64_t(c->index)};
            CommentTextRequest request;
            request.kind = CommentTextKind::EditText;
            request.text = c->contents.value_or("");
            request.page = c->page;
            request.index = c->index;
            // The request is anchored at the corner with the rectangle's largest x and y.
            request.point = {c->rect[2], c->rect[3]};
            tab.state.text_request = std::move(request);
        }
        // On an editable page a double click is used up even when it hits no comment.
        consumed = true;
    }
    return consumed;
}

}  // namespace ts::ui
