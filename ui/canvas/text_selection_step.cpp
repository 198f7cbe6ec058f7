/*
 * Paints one page's find highlights and text selection, then lets the pointer change the
 * selection. The step needs the page's extracted text and does nothing until the cache holds it.
 * Presses raise a counter shared through the overlay state, and that counter decides whether a
 * drag or click works on single runs, words, lines or the whole page. The selection lives in the
 * view state with its page number, so each page's step paints and drags only its own. Painting
 * comes before pointer handling, so a change made here is painted by a later call.
 */
#include "ui/canvas/text_selection_step.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/text_selection.hpp"
#include "ui/canvas/view_session.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

using RunRange = std::pair<std::size_t, std::size_t>;

// Stops at the largest value; wrapping to 0 would turn a long press series back into plain single
// presses.
std::uint32_t saturating_next(std::uint32_t n) {
    return n == std::numeric_limits<std::uint32_t>::max() ? n : n + 1;
}

void fill(ImDrawList& draw, const ViewRect& r, Color32 colour, float radius) {
    fill_rect(&draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, to_imgui(colour), radius);
}

text::TextPoint to_text_point(ViewPoint p) { return {p.x, p.y}; }

std::optional<std::size_t> nearest_run(const render::PageText& text, ViewPoint p) {
    return text::nearest_text_run(text, to_text_point(p));
}

float distance(ViewPoint a, ViewPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// What the gesture handling knows of the pointer over this page.
struct Over {
    ViewPoint page_point;  // the pointer in page units
    bool text = false;
    bool link = false;
    bool rectangle_mode = false;
};

// Replaces the selection with the word, line or page around the run nearest the point. If there is
// no such run or unit, the old selection stays.
void select_unit(ViewState& view, std::uint64_t page, const render::PageText& text,
                 ViewPoint page_point, std::uint32_t presses) {
    const std::optional<std::size_t> run = nearest_run(text, page_point);
    if (!run) return;
    if (const auto unit = text_unit(text, *run, presses))
        view.text_selection = TextSelection{page, RunSelection{unit->first, unit->second}};
}

// The tab's press counter; a press that continues a quick series may select
// the word, the line or the page at once.
void count_press(PageStepContext& step, const render::PageText& text, const Over& over) {
    PagePaintInputs& in = step.inputs;
    const PagePointer& p = in.area.overlays.pointer;
    PressCounter& press = in.area.overlays.press;
    // A press is quick when it comes soon enough after the last one and close enough to it. The
    // first press has no earlier position, so it always starts at 1.
    const bool quick = p.now - press.last_time <= p.double_click_time && press.last_pos &&
                       p.latest && distance(*press.last_pos, *p.latest) <= p.click_distance;
    press.count = quick ? saturating_next(press.count) : 1;
    press.last_time = p.now;
    press.last_pos = p.latest;
    if (!quick || !over.text) return;
    // The second press takes a word with any tool that gets this far, but lines and the page need
    // the Select tool.
    if (press.count == 2 || (press.count >= 3 && in.tools.tool == PageTool::Select))
        select_unit(in.view, step.page, text, over.page_point, press.count);
}

// Sets where the selection starts; follow_drag then moves its other end, already in the same frame
// if the drag is also reported as moving.
void start_drag(PageStepContext& step, const render::PageText& text, const Over& over) {
    PagePaintInputs& in = step.inputs;
    const PagePointer& p = in.area.overlays.pointer;
    in.area.overlays.menu_selection.reset();
    in.area.selection_dragging = true;
    // After a double or triple press the selected unit is kept as the starting point, and
    // follow_drag extends it.
    if (in.area.overlays.press.count > 1) return;
    // By the time a drag is reported the pointer may have left the spot where the button went
    // down, so the origin is preferred. The fallback is set, because handle_pointer returns early
    // without a latest position.
    const ViewPoint from = p.press_origin ? *p.press_origin : *p.latest;
    const ViewPoint start = screen_to_page_units(step.geometry, from);
    if (over.rectangle_mode) {
        in.view.text_selection = TextSelection{
            step.page, RectSelection{to_text_point(start), to_text_point(over.page_point)}};
    } else if (const std::optional<std::size_t> run = nearest_run(text, start)) {
        in.view.text_selection = TextSelection{step.page, RunSelection{*run, *run}};
    } else {
        // With no run to start from, an old selection must go, or follow_drag would pull its focus
        // along.
        in.view.text_selection.reset();
    }
}

// A drag after a double or triple press grows the selection by whole units
// from the unit it started in.
void extend_by_unit(RunSelection& runs, const render::PageText& text, std::size_t pointer_run,
                    std::uint32_t presses) {
    // The anchor is left at one end of the starting unit, so that unit can be looked up afresh on
    // each call instead of being stored.
    const std::optional<RunRange> anchor = text_unit(text, std::size_t(runs.anchor), presses);
    if (!anchor) return;
    const RunRange pointer =
        text_unit(text, pointer_run, presses).value_or(RunRange{pointer_run, pointer_run});
    // Dragging backwards moves the anchor to the far end so the starting unit stays selected. With
    // a starting word of runs 6 to 10, a pointer in the word 0 to 4 gives anchor 10 and focus 0; a
    // pointer in the word 12 to 15 gives anchor 6 and focus 15.
    if (pointer.first < anchor->first) {
        runs.anchor = anchor->second;
        runs.focus = pointer.first;
    } else {
        runs.anchor = anchor->first;
        runs.focus = std::max(anchor->second, pointer.second);
    }
}

void follow_drag(PageStepContext& step, const render::PageText& text, const Over& over) {
    PagePaintInputs& in = step.inputs;
    std::optional<TextSelection>& selection = in.view.text_selection;
    // A drag never carries a selection over to another page: that page's step sees a different
    // page number and leaves it alone.
    if (!selection || selection->page != step.page) return;
    if (auto* rect = std::get_if<RectSelection>(&selection->shape)) {
        rect->second = to_text_point(over.page_point);
        return;
    }
    auto& runs = std::get<RunSelection>(selection->shape);
    const std::optional<std::size_t> run = nearest_run(text, over.page_point);
    if (!run) return;
    const std::uint32_t presses = in.area.overlays.press.count;
    if (presses <= 1)
        runs.focus = *run;
    else
        extend_by_unit(runs, text, *run, presses);
}

// The toolkit's own double and triple clicks; true when one was reported.
bool toolkit_multi_click(PageStepContext& step, const render::PageText& text, const Over& over) {
    PagePaintInputs& in = step.inputs;
    const PagePointer& p = in.area.overlays.pointer;
    std::uint32_t& count = in.area.overlays.press.count;
    // Brings the tab's counter in line with the toolkit's. A triple click raises it to at least 3,
    // while a double click never lowers a count that has already reached 3.
    if (p.click_count == 3)
        count = count < 3 ? 3 : saturating_next(count);
    else if (p.click_count == 2 && count < 3)
        count = 2;
    else if (p.click_count != 2)
        return false;
    // Selects only when there is no selection yet, so a unit already taken at the press is not
    // replaced.
    if ((count < 3 || in.tools.tool == PageTool::Select) && count >= 2 && over.text &&
        !in.view.text_selection)
        select_unit(in.view, step.page, text, over.page_point, count);
    return true;
}

// A plain click clears the selection. With Shift it moves the focus and keeps the anchor: runs 4
// to 9 with a click nearest run 2 become 2 to 4. A rectangle, or a selection on another page,
// cannot be extended this way and is dropped.
void single_click(PageStepContext& step, const render::PageText& text, const Over& over) {
    PagePaintInputs& in = step.inputs;
    std::optional<TextSelection>& selection = in.view.text_selection;
    if (selection && in.area.overlays.pointer.shift) {
        const std::optional<std::size_t> run = nearest_run(text, over.page_point);
        auto* runs =
            selection->page == step.page ? std::get_if<RunSelection>(&selection->shape) : nullptr;
        if (runs && run)
            runs->focus = *run;
        else
            selection.reset();
        return;
    }
    selection.reset();
}

// The tools that drag a rectangle of their own, or placed something with
// this click, leave the text alone.
bool pointer_taken_by_a_tool(const PagePaintInputs& in) {
    if (in.area_tools && in.area_tools->click_consumed) return true;
    switch (in.tools.tool.kind) {
        case PageToolKind::MarqueeZoom:
        case PageToolKind::Snapshot:
        case PageToolKind::Sign:
        case PageToolKind::Crop:
        case PageToolKind::EnhanceCamera:
            return true;
        default:
            return false;
    }
}

// Handles one frame's pointer events in a fixed order: count the press, start the drag, follow it,
// end it, then treat a click. Starting a drag reads the count, and ending one tests the rectangle
// as last moved.
void handle_pointer(PageStepContext& step, const render::PageText& text) {
    PagePaintInputs& in = step.inputs;
    if (pointer_taken_by_a_tool(in)) return;
    const PagePointer& p = in.area.overlays.pointer;
    const ViewRect& page_rect = step.geometry.rect;
    // Off the page nothing below runs, so a drag that leaves it keeps its last extent until the
    // pointer returns.
    if (step.facts.comment_taken || !in.tools.document_changes_allowed || !p.latest ||
        !page_rect.contains(*p.latest))
        return;

    Over over;
    over.page_point = screen_to_page_units(step.geometry, *p.latest);
    // This is an exact hit on a run's box. Drags use the nearest run instead, so they can begin in
    // a margin or between lines.
    over.text = over_text_run(text, over.page_point);
    over.link = in.tools.view_session &&
                link_at(*in.tools.view_session, step.page, step.geometry, *p.latest) != nullptr;
    over.rectangle_mode = in.tools.tool == PageTool::ColumnSelect || p.alt;

    // The Hand drags the view, not a selection; its double click still
    // takes a word.
    const bool hand = in.tools.tool == PageTool::Hand;
    if (!over.link && step.facts.cursor_free && !hand) {
        if (over.rectangle_mode)
            set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Crosshair);
        else if (over.text)
            set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::Text);
    }

    const std::optional<ViewPoint> press_at = p.press_origin ? p.press_origin : p.pressed_at;
    // A drag belongs to the page where the button went down, not the one under the pointer now.
    // Over a link no press is counted and no drag starts.
    const bool press_here = press_at && page_rect.contains(*press_at) && !over.link;
    if (p.pressed_at && press_here) count_press(step, text, over);
    if (p.drag_started && press_here && !hand) start_drag(step, text, over);
    if (p.dragged && !hand) follow_drag(step, text, over);
    // A rectangle that caught no text is removed at the end of the drag, so no empty selection is
    // left behind.
    if (p.drag_stopped && in.view.text_selection && in.view.text_selection->page == step.page &&
        std::holds_alternative<RectSelection>(in.view.text_selection->shape) &&
        !selection_text(*in.view.text_selection, text))
        in.view.text_selection.reset();
    if (p.clicked) {
        if (toolkit_multi_click(step, text, over)) return;
        // A count of 2 or more means this click ends a multiple press, and clearing here would
        // undo the word or line just selected.
        if (!over.link && in.area.overlays.press.count < 2) single_click(step, text, over);
    }
}

}  // namespace

// Points on the edge of a box count as inside.
bool over_text_run(const render::PageText& text, ViewPoint units) {
    for (const render::TextRun& run : text.runs()) {
        const auto& b = run.bbox;
        if (units.x >= b[0] && units.x <= b[2] && units.y >= b[1] && units.y <= b[3]) return true;
    }
    return false;
}

// Page units are first divided by the page size, so x = 150 on a page 600 wide becomes 0.25;
// neither side may be zero. Two opposite corners are then sorted, because a turned page or a
// rectangle dragged up or left can swap them.
ViewRect page_units_to_screen(const PageGeometry& geometry, const text::TextRect& rect) {
    const float w = geometry.size.width, h = geometry.size.height;
    const auto corners =
        page_texture_corners(geometry, rect[0] / w, rect[1] / h, rect[2] / w, rect[3] / h);
    const ViewPoint a = corners[0], b = corners[2];
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Up to two presses give the word, three the line, and more the whole page. Both ends are
// included, as in a run selection. With line ids 0 0 1 1 1 2, run 3 and three presses give 2 to 4.
std::optional<RunRange> text_unit(const render::PageText& text, std::size_t run,
                                  std::uint32_t presses) {
    if (presses <= 2) return text::word_run_range(text, run);
    if (presses == 3) {
        const auto& lines = text.line_ids();
        // The run may come from a selection made earlier, so it is checked against both lists
        // before indexing.
        if (run >= text.size() || run >= lines.size()) return std::nullopt;
        std::size_t first = run, last = run;
        while (first > 0 && lines[first - 1] == lines[run]) --first;
        while (last + 1 < lines.size() && last + 1 < text.size() && lines[last + 1] == lines[run])
            ++last;
        return RunRange{first, last};
    }
    // Without this check the size minus one would wrap round to a huge index on a page without
    // runs.
    if (text.empty()) return std::nullopt;
    return RunRange{0, text.size() - 1};
}

void paint_find_highlights(ImDrawList& draw, const ViewState& view, std::uint64_t page,
                           const render::PageText& text, const PageGeometry& geometry) {
    if (!view.find) return;
    const FindState& find = *view.find;
    for (std::size_t i = 0; i < find.matches.size(); ++i) {
        const FindMatch& match = find.matches[i];
        if (match.page != page) continue;
        const Color32 colour = find.current_match == i ? kCurrentMatchColour : kOtherMatchColour;
        // A match's end run is passed on as it is, as an exclusive end, unlike the focus of a run
        // selection, which is included.
        for (const text::TextRect& r : text::text_range_rects(text, std::size_t(match.first_run),
                                                              std::size_t(match.end_run))) {
            const ViewRect s = page_units_to_screen(geometry, r);
            // The box grows by one unit on each side after conversion to the screen, so the margin
            // is the same at any zoom.
            fill(draw, {s.min_x - 1, s.min_y - 1, s.max_x + 1, s.max_y + 1}, colour, 2);
        }
    }
}

void paint_text_selection(ImDrawList& draw, const ViewState& view, std::uint64_t page,
                          const render::PageText& text, const PageGeometry& geometry,
                          bool outline) {
    if (!view.text_selection || view.text_selection->page != page) return;
    const TextSelection& selection = *view.text_selection;
    for (const text::TextRect& r : selection_rects(selection, text))
        fill(draw, page_units_to_screen(geometry, r), kSelectionFill, 1);
    const auto* rect = std::get_if<RectSelection>(&selection.shape);
    // The outline shows the dragged rectangle itself, which may reach well beyond the runs filled
    // above. A run selection has no such shape.
    if (!outline || !rect) return;
    const ViewRect s = page_units_to_screen(
        geometry, {rect->first.x, rect->first.y, rect->second.x, rect->second.y});
    stroke_rect(&draw, {s.min_x, s.min_y}, {s.max_x, s.max_y}, to_imgui(kSelectionOutline), 0, 1,
                StrokeKind::Middle);
}

void text_selection_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    const auto entry = in.caches.page_texts.find(step.page);
    if (entry == in.caches.page_texts.end() || !entry->second) return;
    // Held for the step: a result arriving meanwhile cannot drop it.
    const std::shared_ptr<const render::PageText> text = entry->second;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    // Find highlights go first, so the selection fill lies over them where the two overlap.
    paint_find_highlights(draw, in.view, step.page, *text, step.geometry);
    paint_text_selection(draw, in.view, step.page, *text, step.geometry,
                         in.area.overlays.pointer.dragged);
    handle_pointer(step, *text);
}

}  // namespace ts::ui
