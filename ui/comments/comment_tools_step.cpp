/*
 * Turns pointer and key input over one painted page into selections, text requests or a pending
 * document edit. comment_tools_step checks that the page may take input, gathers the frame's facts
 * in a Page and hands it to run_layer, which chooses between selecting, fill and sign, and
 * drawing. A gesture lasts over several frames in state.drag, which holds one kind of drag at a
 * time; a trail there names its page, so the steps of other pages leave it alone. The outcome goes
 * back through comment_taken, which says whether the pointer is used up.
 */
#include "ui/comments/comment_tools_step.hpp"

#include <imgui.h>

#include <cmath>

#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/comments/comment_drag.hpp"
#include "ui/comments/comment_drawing.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/stamp_drag_preview.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

using Selected = std::pair<std::uint64_t, std::uint64_t>;

// Holds references into the step and its inputs, so it must not outlive the call that builds it.
// The initialiser in comment_tools_step fills the members by position and has to follow any change
// of their order.
struct Page {
    PageStepContext& step;
    CommentLayerInputs& in;
    const CommentLayer layer;
    const PagePointer& p;
    // True only when p.latest has a value, so code that has tested this flag may dereference it.
    // press_in_page says the same of p.press_origin.
    bool pointer_in_page = false;
    bool press_in_page = false;
};

bool idle(const CommentDrag& drag) { return std::holds_alternative<std::monostate>(drag); }

// Null when the drag is of another sort or on another page. The result points into state.drag and
// is dead as soon as that is assigned.
CommentTrail* trail_on(CommentLayerState& state, std::uint64_t page) {
    auto* trail = std::get_if<CommentTrail>(&state.drag);
    return trail && trail->page == page ? trail : nullptr;
}

// Measured on the screen, not on the page, so the reaches in the header feel the same at every
// zoom.
float screen_distance(const CommentLayer& layer, PdfPoint a, ViewPoint b) {
    const ViewPoint s = page_to_screen_point(layer, a);
    return std::hypot(s.x - b.x, s.y - b.y);
}

CommentPointer comment_pointer(const Page& pg) {
    CommentPointer c;
    c.latest = pg.p.latest;
    c.press = pg.p.press_origin;
    c.press_inside = pg.press_in_page;
    c.drag_started = pg.p.drag_started;
    c.drag_stopped = pg.p.drag_stopped;
    c.clicked = pg.p.clicked;
    // The count must be exactly 2 in the frame of the click, so a third quick click is not a
    // second double click.
    c.double_clicked = pg.p.clicked && pg.p.click_count == 2;
    c.shift = pg.p.shift;
    c.shape_free = pg.step.facts.cursor_free;
    return c;
}

bool drag_interaction(Page& pg) {
    CommentTabRefs refs{pg.in.state, pg.in.selected, pg.in.reveal_selected, pg.in.pending_edit, {}};
    // A previewed stamp is resized keeping its picture's proportions.
    if (const StampDragPreview* preview = pg.in.stamp_preview;
        preview && preview->key && preview->aspect)
        refs.stamp_aspect = {{preview->key->page, preview->key->index}, *preview->aspect};
    return comment_drag_interaction(pg.layer, refs, comment_pointer(pg));
}

// The pointer on a handle of the selected box comment, or a resize of this
// page under way: the drawing tools then resize instead of drawing.
bool on_handle(const Page& pg) {
    const CommentLayerState& state = pg.in.state;
    // Once a drag is under way, the place of the pointer no longer decides: a resize on this page
    // keeps the drawing tool out, while any other drag lets the tool go on with its own trail.
    if (!idle(state.drag)) {
        const auto* r = std::get_if<CommentResize>(&state.drag);
        return r && r->page == pg.step.page;
    }
    const auto at = pointer_pos_in_rect(pg.p.latest, pg.p.press_origin, ImGui::IsAnyMouseDown(),
                                        pg.step.geometry.rect);
    if (!at || !pg.in.selected || pg.in.selected->first != pg.step.page) return false;
    return resize_handle_at(layer_comment(pg.layer, pg.in.selected->second), pg.layer, *at)
        .has_value();
}

bool fill_sign_hit(const Page& pg) {
    const auto at = pointer_pos_in_rect(pg.p.latest, pg.p.press_origin, ImGui::IsAnyMouseDown(),
                                        pg.step.geometry.rect);
    return pointer_on_fill_sign_item(pg.layer, pg.in.state.drag, pg.in.selected, at);
}

// Needs p.latest to be set; callers test pointer_in_page first.
PdfPoint pointer_page_point(const Page& pg) {
    return comment_screen_to_page(pg.layer, *pg.p.latest);
}

// What `first` means depends on the kind: the start of the drag for a callout, the caret's height
// in its x for a caret, and nothing for notes and text boxes, which pass {}.
void request_text(Page& pg, CommentTextKind kind, PdfPoint first, PdfPoint point) {
    CommentTextRequest request;
    request.kind = kind;
    request.first = first;
    request.page = pg.step.page;
    request.point = point;
    pg.in.state.text_request = std::move(request);
    pg.in.selected.reset();
}

// Leaves everything as it was when the points make no shape or there are no tool settings. The
// shape is remembered as just drawn in the same step that sets the edit.
void add_shape(Page& pg, CommentKind kind, const std::vector<PdfPoint>& points) {
    auto shape = shape_from_drag(kind, points);
    if (!shape || !pg.in.tools) return;
    remember_drawn_shape(pg.in.state, pg.p.now, pg.step.page, kind, points);
    pg.in.pending_edit = new_comment_edit(pg.step.page, *pg.in.tools, kind, std::move(*shape), "");
}

// Start, growth and end of a drag are handled in this order within one call, so a frame that
// brings more than one of them loses nothing.
void drag_tool(Page& pg, CommentKind kind) {
    CommentLayerState& state = pg.in.state;
    const std::uint64_t page = pg.step.page;
    if (pg.p.drag_started && pg.p.press_origin && pg.press_in_page) {
        // The trail begins where the button went down, not where the pointer is once the drag is
        // recognised, or the first stretch would be missing.
        state.drag =
            CommentTrail{kind, page, {comment_screen_to_page(pg.layer, *pg.p.press_origin)}};
        pg.in.selected.reset();
    }
    // Looked up after the assignment above, so that a drag begun in this frame is found.
    CommentTrail* trail = trail_on(state, page);
    if (trail && trail->kind == kind && pg.p.latest) {
        // A drag that leaves the page goes on along its edge instead of yielding points outside
        // it.
        const ViewPoint at = clamp_to_rect(pg.step.geometry.rect, *pg.p.latest);
        const PdfPoint point = comment_screen_to_page(pg.layer, at);
        if (kind == CommentKind::Drawing || kind == CommentKind::Eraser) {
            // Points closer than 1.5 to the last kept one are dropped: after x = 10, a move to 11
            // is skipped and one to 11.5 is kept. back() is valid because a trail starts with one
            // point.
            if (screen_distance(pg.layer, trail->points.back(), at) >= kInkStep)
                trail->points.push_back(point);
        } else {
            // The other kinds need only the start and the latest point, so the previous end is cut
            // off before the new one is added.
            trail->points.resize(1);
            trail->points.push_back(point);
        }
    }
    if (pg.p.drag_stopped && trail && trail->kind == kind) {
        // The points are moved out before state.drag is reset, as the reset destroys the trail
        // that owns them.
        const std::vector<PdfPoint> points = std::move(trail->points);
        state.drag = std::monostate{};
        if (kind == CommentKind::Eraser) {
            if (auto edit = eraser_edit(pg.layer, points)) pg.in.pending_edit = std::move(*edit);
        } else if (kind == CommentKind::Callout) {
            // The length counts in page units: a drag by (6, 5) is about 7.8 long and asks for
            // nothing, one by (6, 6) is about 8.5 and asks for the text. The size test covers a
            // trail that never got a second point.
            if (points.size() == 2 &&
                std::hypot(points[1].x - points[0].x, points[1].y - points[0].y) >= kMinCallout)
                request_text(pg, CommentTextKind::Callout, points[0], points[1]);
        } else {
            add_shape(pg, kind, points);
        }
        return;
    }
    // A click without a drag began no trail, so its single point is handed over directly.
    if (kind == CommentKind::Drawing && pg.p.clicked && pg.pointer_in_page) {
        pg.in.selected.reset();
        add_shape(pg, kind, {pointer_page_point(pg)});
    }
}

// Collects one vertex per click; the trail stays in state.drag between the clicks. A click near
// the first vertex, a double click or Enter ends it.
void vertex_tool(Page& pg, CommentKind kind) {
    CommentLayerState& state = pg.in.state;
    const std::uint64_t page = pg.step.page;
    CommentTrail* trail = trail_on(state, page);
    const bool mine = trail && trail->kind == kind;
    // While a text field takes input, these keys belong to the field and must not eat vertices.
    if (mine && !ImGui::GetIO().WantTextInput &&
        (named_key_pressed(ImGuiKey_Backspace) || named_key_pressed(ImGuiKey_Delete))) {
        // Removing the only vertex empties state.drag, so `trail` may no longer be used after this
        // call.
        remove_last_vertex(state);
        return;
    }
    const bool finish_request =
        (pg.p.clicked && pg.p.click_count == 2) ||
        (!pg.p.clicked && enter_pressed() && !keyboard_focus_shown());
    bool closing = false;
    if (pg.p.clicked && pg.pointer_in_page) {
        const PdfPoint at = pointer_page_point(pg);
        // A trail of another kind or on another page is not continued but replaced by a new one.
        if (!mine) {
            state.drag = CommentTrail{kind, page, {at}};
            pg.in.selected.reset();
            return;
        }
        const ViewPoint click = *pg.p.latest;
        // Closing needs three vertices and a closed kind; the closing click adds no vertex itself.
        // Otherwise a click less than 2 from the last vertex is not added, so the second half of a
        // double click finishes the shape without doubling its end.
        if (kind != CommentKind::ConnectedLines && trail->points.size() >= 3 &&
            screen_distance(pg.layer, trail->points.front(), click) <= kVertexCloseReach)
            closing = true;
        else if (screen_distance(pg.layer, trail->points.back(), click) >= kVertexRepeat)
            trail->points.push_back(at);
    }
    if ((closing || finish_request) && mine) {
        const std::vector<PdfPoint> points = std::move(trail->points);
        state.drag = std::monostate{};
        add_shape(pg, kind, points);
    }
}

void click_tool(Page& pg, CommentKind kind) {
    if (!pg.p.clicked || !pg.pointer_in_page) return;
    const PdfPoint at = pointer_page_point(pg);
    switch (kind) {
        case CommentKind::Note:
            request_text(pg, CommentTextKind::Note, {}, at);
            return;
        case CommentKind::TextBox:
            request_text(pg, CommentTextKind::TextBox, {}, at);
            return;
        case CommentKind::InsertText: {
            const PagePaintInputs& in = pg.step.inputs;
            // The clicked point and a height of 8 stand when the page's text is not at hand or no
            // caret is found near the pointer.
            double height = 8;
            PdfPoint position = at;
            const auto text = in.caches.page_texts.find(pg.step.page);
            if (text != in.caches.page_texts.end() && text->second &&
                pg.step.page < in.pages.size()) {
                const ViewPoint units = screen_to_page_units(pg.step.geometry, *pg.p.latest);
                if (const auto caret =
                        insert_caret_at(in.pages[pg.step.page], *text->second, units.x, units.y)) {
                    position = caret->position;
                    height = caret->size;
                }
            }
            request_text(pg, CommentTextKind::Caret, {height, 0}, position);
            return;
        }
        case CommentKind::FileAttachment:
            pg.in.state.attach_at = std::pair{pg.step.page, at};
            pg.in.selected.reset();
            return;
        default:
            return;
    }
}

// For the kinds listed here create returns false, so the pointer stays free for the steps that
// follow.
bool creating_kind(CommentKind kind) {
    switch (kind) {
        case CommentKind::Highlight:
        case CommentKind::Underline:
        case CommentKind::Strikethrough:
        case CommentKind::Squiggly:
        case CommentKind::ReplaceText:
            return false;
        default:
            return true;
    }
}

// Creation by the comment tool; true when it takes the pointer.
bool create(Page& pg, CommentKind kind) {
    if (!creating_kind(kind) || !pg.in.editing_allowed) return false;
    if (pg.pointer_in_page)
        set_pointer_shape(ImGui::GetCurrentContext(), kind == CommentKind::InsertText
                                                          ? PointerShape::Text
                                                          : PointerShape::Crosshair);
    switch (kind) {
        case CommentKind::Drawing:
        case CommentKind::Line:
        case CommentKind::Arrow:
        case CommentKind::Rectangle:
        case CommentKind::Oval:
        case CommentKind::Callout:
        case CommentKind::Eraser:
            drag_tool(pg, kind);
            break;
        case CommentKind::Polygon:
        case CommentKind::ConnectedLines:
        case CommentKind::Cloud:
            vertex_tool(pg, kind);
            break;
        default:
            click_tool(pg, kind);
            break;
    }
    return true;
}

bool run_layer(Page& pg) {
    CommentLayerInputs& in = pg.in;
    const PageTool tool = in.tool;
    // Both hit tests run before a right click below can change the selection, so they speak of the
    // selection the frame began with.
    const bool fill_sign =
        tool.kind == PageToolKind::FillSign && !in.suspended && fill_sign_hit(pg);
    // The bounds are CommentKind values, so a change in that enum's order has to be carried over
    // here.
    const bool drawing_tool = tool.kind == PageToolKind::Comment && tool.sub >= 6 && tool.sub <= 13;
    const bool handle = drawing_tool && !in.suspended && on_handle(pg);

    // The button may still be down after Escape. Input is ignored until its release, or the rest
    // of the movement would begin a new drag.
    if (!idle(in.state.drag) && named_key_pressed(ImGuiKey_Escape)) {
        in.state.drag = std::monostate{};
        in.state.ignore_until_release = true;
        return true;
    }
    if (in.state.ignore_until_release) return true;

    // Only moves the selection and notes the place for the menu; the tool below still runs in the
    // same frame.
    if (pg.pointer_in_page && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
        in.state.menu_anchor = std::pair{pg.step.page, pointer_page_point(pg)};
        const annot::CommentRecord* c = comment_at_point(pg.layer, *pg.p.latest);
        if (c)
            in.selected = Selected{c->page, c->index};
        else
            in.selected.reset();
    }

    switch (tool.kind) {
        case PageToolKind::Select:
            return drag_interaction(pg);
        case PageToolKind::FillSign:
            if (fill_sign) return drag_interaction(pg);
            if (in.suspended || !in.editing_allowed || !pg.p.clicked || !pg.pointer_in_page)
                return false;
            in.state.fill_sign_at = std::pair{pg.step.page, pointer_page_point(pg)};
            return true;
        case PageToolKind::Comment:
            if (handle) return drag_interaction(pg);
            // Checked before the cast, so that no value outside the enum reaches create.
            if (tool.sub >= kCommentKindCount) return false;
            return create(pg, static_cast<CommentKind>(tool.sub));
        default:
            return false;
    }
}

}  // namespace

CommentLayer page_comment_layer(const PageStepContext& step, const CommentLayerInputs& in) {
    CommentLayer layer;
    layer.mode = in.tool.kind;
    if (in.tool.kind == PageToolKind::Comment && in.tool.sub < kCommentKindCount)
        layer.tool = static_cast<CommentKind>(in.tool.sub);
    layer.page = step.page;
    layer.placement = step.geometry;
    layer.pages = step.inputs.pages;
    layer.comments = in.reading.records;
    layer.links = in.links;
    if (in.tools) layer.styles = in.tools->comment_styles;
    layer.comments_editable = in.editing_allowed;
    layer.comments_hidden = in.suspended;
    return layer;
}

void comment_tools_step(PageStepContext& step) {
    PagePaintInputs& inputs = step.inputs;
    if (!inputs.comment_layer || inputs.view_locked || step.page >= inputs.pages.size()) return;
    CommentLayerInputs& in = *inputs.comment_layer;
    // Comes before the pointer_taken return, so the flag is also cleared while something else
    // holds the pointer.
    if (in.state.ignore_until_release && !ImGui::IsAnyMouseDown())
        in.state.ignore_until_release = false;
    if (step.facts.pointer_taken) {
        step.facts.comment_taken = true;
        return;
    }
    const PagePointer& p = inputs.area.overlays.pointer;
    const ViewRect& r = step.geometry.rect;
    Page pg{step,
            in,
            page_comment_layer(step, in),
            p,
            p.latest && r.contains(*p.latest),
            p.press_origin && r.contains(*p.press_origin)};
    step.facts.comment_taken = run_layer(pg);
}

}  // namespace ts::ui
