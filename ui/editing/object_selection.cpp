/*
 * Selects several objects of a page with clicks, modifier clicks and a marquee, and moves them
 * together as one edit. object_selection_step first settles whether the pointer belongs to this
 * selection on the given page, then starts a drag on a press, continues it while the button is
 * held and finishes it on release. A finished marquee changes the selected boxes, while a finished
 * move becomes the tab's pending edit and leaves the expected new boxes in `moved_boxes`. Once the
 * edit count has changed, keep_object_selection drops the cached listings and finds the objects
 * again. All of this state lives in the tab's ObjectSelection, which object_selection_frames
 * paints.
 */
#include "ui/editing/object_selection.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/editing/edit_tool_inputs.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/prepare/prepare_gestures.hpp"
#include "ui/redact_ui/redaction_geometry.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

// Listings of this many pages are kept. Asking for one more page empties the whole cache first.
constexpr std::size_t kCachedObjectPages = 8;
constexpr float kObjectSlack = 2.0f;       // around a box, screen points
constexpr float kImageCornerReach = 8.0f;  // the selected image's handles own the pointer
constexpr float kMinMarqueeSide = 3.0f;    // a smaller marquee selects nothing
constexpr float kMinMove = 3.0f;           // a shorter drag moves nothing
constexpr float kBoundsMargin = 4.0f;
// Allows for rounding between the boxes shifted here and those the engine lists after the edit, in
// the units of the page.
constexpr double kRefindTolerance = 0.01;

// The translucent colors below are this blue with its channels already multiplied by their alpha:
// at alpha 13 the blue channel is 230 × 13 / 255, about 12. A new alpha therefore needs new
// channel values too.
constexpr Color32 kObjectBlue{20, 115, 230, 255};
constexpr Color32 kObjectFill{1, 6, 12, 13};
constexpr Color32 kBoundsOutline{14, 81, 161, 179};
constexpr Color32 kMarqueeFill{2, 9, 18, 20};

constexpr const char* kFinishTextFirst =
    "Finish or discard the text being edited before selecting several objects.";
// The limit is spelled out in the text, so it has to agree with kMaxSelectedObjects, which the
// code tests.
constexpr const char* kTooManyObjects = "Select at most 1000 objects at a time.";
constexpr const char* kObjectsNotListed =
    "This page contains objects that cannot be selected together.";
constexpr const char* kMoveNotExpressed =
    "These objects could not be moved. Select them again and try a smaller move.";

// What the helpers of one step share. It holds references only, so it must not outlive the call
// that built it.
struct ObjectStep {
    PageStepContext& step;
    DocumentTab& tab;
    const engine::Session& session;
    ObjectSelection& selection;
    const PointerFacts& facts;
    const PageInfo& info;
};

// The shape and the `cursor_free` flag are changed together, so the page's facts tell that the
// cursor has been set.
void object_pointer_shape(PageStepContext& step, PointerShape shape) {
    set_pointer_shape(ImGui::GetCurrentContext(), shape);
    step.facts.cursor_free = false;
}

// Compares keys, not boxes, which is enough within one listing of the page. Across an edit
// found_again compares the contents instead.
bool same_object(const PageObjectBox& a, const PageObjectBox& b) { return a.key() == b.key(); }

// Sorts the corners, so a drag may run in any direction: from (50, 80) to (20, 90) it gives x 20
// to 50 and y 80 to 90.
ViewRect spanned(ViewPoint a, ViewPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Touching edges count as meeting.
bool rects_meet(const ViewRect& a, const ViewRect& b) {
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}

ViewRect moved_by(const ViewRect& r, ViewPoint by) {
    return {r.min_x + by.x, r.min_y + by.y, r.max_x + by.x, r.max_y + by.y};
}

// A text edit still open with something not applied: the added box being
// typed, or the paragraph editor holding a change.
bool text_edit_pending(const DocumentTab& tab) {
    // An unchanged paragraph editor does not count as pending, because it can be closed without
    // losing anything.
    const EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    return record.added_text.draft || (record.text_edit && paragraph_changed(*record.text_edit));
}

// The single-object interactions the selection takes over: the selected
// added item and its drag, the selected image, an unchanged paragraph editor.
void end_single_object_interactions(DocumentTab& tab) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    record.selected_added_item.reset();
    record.added_text.item_drag.reset();
    record.added_item_edit.reset();
    record.image_selection = ImageSelection{};
    // An editor holding a change stays open, and so does the draft of an added box, since
    // resetting either would throw away typed text.
    if (record.text_edit && !paragraph_changed(*record.text_edit)) record.text_edit.reset();
}

// The selected image of this page, while it is dragged or the pointer is
// near one of its corners: its handles own the pointer.
bool image_handles_own_pointer(const ObjectStep& o) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(o.tab);
    const ImageSelection& image = record.image_selection;
    if (image.mode == ImageMode::NothingSelected || image.page != o.step.page) return false;
    // A running image drag keeps the pointer wherever it goes, so this comes before any test of
    // position.
    if (image.drag != ImageDragKind::None) return true;
    // The page may have no list yet, or a list shorter than the remembered index, so both are
    // checked before indexing.
    const auto listed = record.image_lists.pages.find(o.step.page);
    if (listed == record.image_lists.pages.end() || image.image >= listed->second.size())
        return false;
    const cos::Rect& b = listed->second[image.image].bounds;
    const ViewRect r = to_page_fraction(o.step.geometry, o.info,
                                        {static_cast<float>(b.x0), static_cast<float>(b.y0),
                                         static_cast<float>(b.x1), static_cast<float>(b.y1)});
    if (!o.facts.known) return false;
    // While the button is down the place of the press counts, so a drag begun at a corner stays
    // the image's after the pointer has left the corner.
    const ViewPoint at =
        ImGui::IsMouseDown(ImGuiMouseButton_Left) ? o.facts.press_origin : o.facts.position;
    for (const ViewPoint corner : {ViewPoint{r.min_x, r.min_y}, ViewPoint{r.max_x, r.min_y},
                                   ViewPoint{r.min_x, r.max_y}, ViewPoint{r.max_x, r.max_y}})
        if (std::hypot(corner.x - at.x, corner.y - at.y) < kImageCornerReach) return true;
    return false;
}

// Both rectangles are needed, because a scrolled or zoomed page can reach beyond the visible view.
bool over_this_page(const ObjectStep& o, ViewPoint p) {
    return o.facts.known && o.facts.over_area && o.step.geometry.rect.contains(p) &&
           o.step.inputs.view_rect.contains(p);
}

// True also for an active selection without boxes, which is the state while a first marquee is
// being drawn. Code that needs boxes tests for them separately.
bool selection_here(const ObjectSelection& s, std::uint64_t page) {
    return s.selection_active && s.selection_page == page;
}

// Both points start equal, so the drag begins with no offset. Replace or Add matters to a marquee
// only; for a move the phase just has to differ from Idle.
void start_object_drag(ObjectSelection& s, ViewPoint at, bool marquee, ObjectDragPhase phase) {
    s.drag_start = s.drag_pointer = at;
    s.marquee = marquee;
    s.drag_phase = phase;
}

// Added items before page text before images and forms; within a kind the
// topmost (last listed) first.
const PageObjectBox* object_hit(const ObjectStep& o, std::span<const PageObjectBox> objects,
                                ViewPoint p) {
    // The whole list is searched for one kind before the next, so a text region wins over an image
    // listed after it. The slack applies here too: a text region 1 point away from the pointer
    // wins over an image right under it. The result points into `objects`, or is null when nothing
    // is hit.
    for (const edit::ObjectSource kind :
         {edit::ObjectSource::AddedItem, edit::ObjectSource::TextRegion, edit::ObjectSource::Image})
        for (std::size_t i = objects.size(); i-- > 0;)
            if (objects[i].source == kind &&
                object_box_screen_rect(o.step.geometry, o.info, objects[i])
                    .grown(kObjectSlack)
                    .contains(p))
                return &objects[i];
    return nullptr;
}

const PageObjectBox* find_object(std::span<const PageObjectBox> objects, edit::ObjectKey key) {
    for (const PageObjectBox& box : objects)
        if (box.key() == key) return &box;
    return nullptr;
}

// The object the tab's other interactions designate on this page.
std::optional<edit::ObjectKey> designated_object(const DocumentTab& tab, std::uint64_t page) {
    // Lets the first modifier click extend what is already selected singly. The added item is
    // looked at first, then the image, then the paragraph open in the editor.
    const EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    if (record.selected_added_item && record.selected_added_item->page == page)
        return edit::ObjectKey{record.selected_added_item->item_index,
                               edit::ObjectSource::AddedItem};
    if (record.image_selection.mode != ImageMode::NothingSelected &&
        record.image_selection.page == page)
        return edit::ObjectKey{record.image_selection.image, edit::ObjectSource::Image};
    if (record.text_edit && record.text_edit->page == page)
        return edit::ObjectKey{record.text_edit->paragraph, edit::ObjectSource::TextRegion};
    return std::nullopt;
}

void release_marquee(const ObjectStep& o, ViewPoint p) {
    ObjectSelection& s = o.selection;
    // Read before the phase is reset, since the phase is what tells a replacing marquee from an
    // adding one.
    const bool replacing = s.drag_phase == ObjectDragPhase::Replace;
    s.drag_phase = ObjectDragPhase::Idle;
    // The button may be let go outside the page, so the marquee is cut to the page before it is
    // measured and compared.
    const ViewRect marquee = spanned(s.drag_start, p).clipped_to(o.step.geometry.rect);
    // Done before the size test, so a plain click on empty page, whose marquee is too small to
    // select anything, still deselects. An adding marquee of that size leaves the selection as it
    // was.
    if (replacing) s.selected_boxes.clear();
    if (marquee.width() > kMinMarqueeSide && marquee.height() > kMinMarqueeSide) {
        const PageObjectList objects = cached_page_objects(s, o.session, o.step.page);
        if (objects) {
            // Filled with the keys already selected, so that insert() succeeds only for new
            // objects and none is listed twice.
            std::set<edit::ObjectKey> held;
            for (const PageObjectBox& box : s.selected_boxes) held.insert(box.key());
            std::vector<PageObjectBox> merged = s.selected_boxes;
            for (const PageObjectBox& box : *objects)
                if (rects_meet(object_box_screen_rect(o.step.geometry, o.info, box), marquee) &&
                    held.insert(box.key()).second)
                    merged.push_back(box);
            // Too many objects refuse the marquee's whole addition, not just the surplus, so the
            // selection is never filled with an arbitrary part of them.
            if (merged.size() > kMaxSelectedObjects) {
                s.selection_notice = std::string(tr(kTooManyObjects));
            } else {
                s.selected_boxes = std::move(merged);
            }
        }
    }
    // Without boxes the selection must not stay active. A notice set above survives, since
    // clearing does not touch it.
    if (s.selected_boxes.empty()) clear_object_selection(s);
    object_pointer_shape(o.step, PointerShape::Crosshair);
}

void release_move(const ObjectStep& o, ViewPoint p) {
    ObjectSelection& s = o.selection;
    const float distance = std::hypot(p.x - s.drag_start.x, p.y - s.drag_start.y);
    // A double click that hardly moved gives up the group and returns without taking the pointer,
    // which leaves the click to the tool's other interactions.
    if (distance <= kMinMove && o.facts.double_click) {
        clear_object_selection(s);
        return;
    }
    s.drag_phase = ObjectDragPhase::Idle;
    o.step.facts.pointer_taken = true;
    object_pointer_shape(o.step, PointerShape::Move);
    // A shift of (2, 2) is about 2.8 points long and counts as a click, while (3, 4) is 5 points
    // and moves. With another edit already waiting the drag is dropped, because storing this one
    // would overwrite it.
    if (distance <= kMinMove || o.tab.pending_edit) return;
    // Both ends are converted before subtracting, so the page's place on the screen cancels out
    // and only the distance in page units remains.
    const ViewPoint a = screen_to_page_units(o.step.geometry, s.drag_start);
    const ViewPoint b = screen_to_page_units(o.step.geometry, p);
    const auto delta = engine::page_move_delta(o.session, o.step.page, b.x - a.x, b.y - a.y);
    if (!delta) {
        s.selection_notice = std::string(tr(kMoveNotExpressed));
        return;
    }
    // The selected boxes keep their old places for now. They change once the edit is applied and
    // the objects are found again.
    o.tab.pending_edit = shift_object_boxes(s, o.step.page, *delta);
}

void continue_object_drag(const ObjectStep& o) {
    ObjectSelection& s = o.selection;
    // With no known pointer position the last recorded one stands in, so a release can still
    // finish the drag.
    const ViewPoint p = o.facts.known ? o.facts.position : s.drag_pointer;
    // While the button is held just the pointer is recorded. Selecting and moving wait for the
    // release.
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        s.drag_pointer = p;
        o.step.facts.pointer_taken = true;
        object_pointer_shape(o.step, s.marquee ? PointerShape::Crosshair : PointerShape::Move);
        return;
    }
    if (s.marquee) {
        // Set here for the marquee only, because release_move decides for itself and leaves a
        // double click untaken.
        o.step.facts.pointer_taken = true;
        release_marquee(o, p);
    } else {
        release_move(o, p);
    }
}

void press_without_modifier(const ObjectStep& o, std::span<const PageObjectBox> objects,
                            const PageObjectBox* hit, ViewPoint p) {
    ObjectSelection& s = o.selection;
    const std::uint64_t page = o.step.page;
    // A press anywhere within the common bounds starts a move, even in a gap between two objects.
    // A double click is let through, so it can reach a single object.
    if (selection_here(s, page) && !s.selected_boxes.empty() && !o.facts.double_click &&
        selection_screen_bounds(s.selected_boxes, o.step.geometry, o.info).contains(p)) {
        start_object_drag(s, p, false, ObjectDragPhase::Replace);
        o.step.facts.pointer_taken = true;
        return;
    }
    // A press in the band around the paragraph open in the editor moves it.
    const std::optional<TextEditSession>& editor = tool_record<EditingTabRecord>(o.tab).text_edit;
    if (editor && editor->page == page && !paragraph_changed(*editor)) {
        const PageObjectBox* edited =
            find_object(objects, {editor->paragraph, edit::ObjectSource::TextRegion});
        if (edited) {
            const ViewRect r = object_box_screen_rect(o.step.geometry, o.info, *edited);
            if (near_mark_edge({r.min_x, r.min_y, r.max_x, r.max_y}, p.x, p.y)) {
                const PageObjectBox box = *edited;
                // Clearing resets the phase and the active flag, so it has to come before the new
                // selection and its drag are set up.
                clear_object_selection(s);
                s.selected_boxes = {box};
                s.selection_active = true;
                s.selection_page = page;
                start_object_drag(s, p, false, ObjectDragPhase::Replace);
                // This closes the paragraph editor that `editor` refers to, so nothing after it
                // may read the editor.
                end_single_object_interactions(o.tab);
                o.tab.view.current_page = page;
                o.step.facts.pointer_taken = true;
                return;
            }
        }
    }
    // A press that gets this far always ends the group. On an object it then returns without
    // taking the pointer, which leaves the press to the code for single objects.
    clear_object_selection(s);
    // A plain press on an object belongs to the tool's single-object interactions.
    if (hit) return;
    end_single_object_interactions(o.tab);
    // Made active while still empty, so that the next frames recognise the marquee as belonging to
    // this page.
    s.selection_active = true;
    s.selection_page = page;
    start_object_drag(s, p, true, ObjectDragPhase::Replace);
    o.tab.view.current_page = page;
    o.step.facts.pointer_taken = true;
}

void press_with_modifier(const ObjectStep& o, std::span<const PageObjectBox> objects,
                         const PageObjectBox* hit, ViewPoint p) {
    ObjectSelection& s = o.selection;
    const std::uint64_t page = o.step.page;
    // A selection lies on one page at a time, so a modifier press on another page starts over. It
    // starts with the object designated there, which has to be read before the single-object
    // interactions are ended below.
    if (!selection_here(s, page)) {
        clear_object_selection(s);
        s.selection_active = true;
        s.selection_page = page;
        if (const auto key = designated_object(o.tab, page))
            if (const PageObjectBox* designated = find_object(objects, *key))
                s.selected_boxes.push_back(*designated);
    }
    if (hit) {
        const auto held =
            std::find_if(s.selected_boxes.begin(), s.selected_boxes.end(),
                         [&](const PageObjectBox& b) { return same_object(b, *hit); });
        // A second modifier click on an object takes it out again. Removing the last one leaves
        // the selection active but empty.
        if (held != s.selected_boxes.end()) {
            s.selected_boxes.erase(held);
        } else if (s.selected_boxes.size() >= kMaxSelectedObjects) {
            s.selection_notice = std::string(tr(kTooManyObjects));
        } else {
            s.selected_boxes.push_back(*hit);
        }
    } else {
        // Empty page under a modifier press starts a marquee that adds to the selection instead of
        // replacing it.
        start_object_drag(s, p, true, ObjectDragPhase::Add);
    }
    end_single_object_interactions(o.tab);
    o.tab.view.current_page = page;
    o.step.facts.pointer_taken = true;
}

void object_press(const ObjectStep& o, ViewPoint p) {
    const PageObjectList objects = cached_page_objects(o.selection, o.session, o.step.page);
    const bool modifier = multi_select_modifier_held();
    // Without a listing the selection can do nothing on this page. A modifier press, meant for it,
    // gets the notice, while a plain press is left to the tool's other interactions.
    if (!objects) {
        if (modifier) {
            o.selection.selection_notice = std::string(tr(kObjectsNotListed));
            o.step.facts.pointer_taken = true;
        }
        return;
    }
    const PageObjectBox* hit = object_hit(o, *objects, p);
    if (modifier) {
        press_with_modifier(o, *objects, hit, p);
    } else {
        press_without_modifier(o, *objects, hit, p);
    }
}

// A press during a pending text edit: a modifier press is answered with
// the notice, and the press stays taken until its button is let go.
void claim_press_while_typing(const ObjectStep& o) {
    ObjectSelection& s = o.selection;
    const ViewPoint p = o.facts.position;
    const bool modifier_press = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                                multi_select_modifier_held() && over_this_page(o, p);
    // The click is reported in one frame only, so `held_press` carries the claim through the
    // frames that follow. The frame of the release is still claimed and records the button as up,
    // which ends the claim.
    if (!modifier_press && !(s.held_press.down && s.held_press.page == o.step.page)) return;
    s.press_claimed = true;
    s.held_press = {ImGui::IsMouseDown(ImGuiMouseButton_Left), o.step.page};
    if (modifier_press) s.selection_notice = std::string(tr(kFinishTextFirst));
    o.step.facts.pointer_taken = true;
}

EditToolInputs* edit_tool_of(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || !in.area_tools->edit_tool || in.tools.tool != PageTool::EditText)
        return nullptr;
    // Callers index `pages` with this page right after, so a page out of range has to end here.
    if (step.page >= in.pages.size()) return nullptr;
    return in.area_tools->edit_tool;
}

// Box matching for finding moved objects again: kind, label, text and
// every corner within the tolerance.
bool found_again(const PageObjectBox& wanted, const PageObjectBox& fresh) {
    const auto close = [](double a, double b) { return std::abs(a - b) <= kRefindTolerance; };
    // The key is not compared, since an object's place in the listing need not survive an edit.
    // With the tolerance, an edge expected at 70 matches one listed at 70.004 but not one at
    // 70.02.
    return wanted.source == fresh.source && wanted.kind == fresh.kind &&
           wanted.label == fresh.label && close(wanted.rect.x0, fresh.rect.x0) &&
           close(wanted.rect.y0, fresh.rect.y0) && close(wanted.rect.x1, fresh.rect.x1) &&
           close(wanted.rect.y1, fresh.rect.y1);
}

// Each wanted box matched by exactly one fresh object, or none at all.
std::optional<std::vector<PageObjectBox>> refind_objects(std::span<const PageObjectBox> wanted,
                                                         std::span<const PageObjectBox> fresh) {
    std::vector<PageObjectBox> found;
    found.reserve(wanted.size());
    for (const PageObjectBox& box : wanted) {
        const PageObjectBox* match = nullptr;
        for (const PageObjectBox& candidate : fresh) {
            if (!found_again(box, candidate)) continue;
            // Two equal objects in the same place cannot be told apart, so the search fails as a
            // whole instead of picking one.
            if (match) return std::nullopt;
            match = &candidate;
        }
        if (!match) return std::nullopt;
        found.push_back(*match);
    }
    return found;
}

}  // namespace

// Leaves the cached listings, the document stamp and a waiting notice alone, so a caller may set a
// notice and clear the selection in either order.
void clear_object_selection(ObjectSelection& selection) {
    selection.selected_boxes.clear();
    selection.drag_phase = ObjectDragPhase::Idle;
    selection.moved_boxes.reset();
    selection.held_press.down = false;
    selection.selection_active = false;
}

PageObjectList cached_page_objects(ObjectSelection& selection, const engine::Session& session,
                                   std::uint64_t page) {
    auto& cache = selection.page_object_cache;
    // The whole cache goes at once, with no record of which page was used last. A page already
    // held does not trigger this.
    if (cache.size() >= kCachedObjectPages && !cache.contains(page)) cache.clear();
    auto entry = cache.find(page);
    // A page the engine cannot list is remembered as well, so it is not asked for again until the
    // cache is emptied. Entries hold for one state of the document: keep_object_selection has to
    // empty them after every edit.
    if (entry == cache.end())
        entry = cache.emplace(page, engine::page_objects(session, page)).first;
    return entry->second;
}

ViewRect object_box_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                                const PageObjectBox& box) {
    const ViewRect r =
        to_page_fraction(geometry, page,
                         {static_cast<float>(box.rect.x0), static_cast<float>(box.rect.y0),
                          static_cast<float>(box.rect.x1), static_cast<float>(box.rect.y1)});
    // A turned page or the flip of the y axis can swap the corners, so they are put in order again
    // before any hit test or painting.
    return spanned({r.min_x, r.min_y}, {r.max_x, r.max_y});
}

ViewRect selection_screen_bounds(std::span<const PageObjectBox> boxes, const PageGeometry& geometry,
                                 const PageInfo& page) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first box sets every side. With no boxes it stays that way and
    // is no usable rectangle, which is why the callers here check for an empty selection first.
    ViewRect u{inf, inf, -inf, -inf};
    for (const PageObjectBox& box : boxes) {
        const ViewRect r = object_box_screen_rect(geometry, page, box);
        u = {std::min(u.min_x, r.min_x), std::min(u.min_y, r.min_y), std::max(u.max_x, r.max_x),
             std::max(u.max_y, r.max_y)};
    }
    return u;
}

engine::DocumentEdit shift_object_boxes(ObjectSelection& selection, std::uint64_t page,
                                        engine::PageMove delta) {
    engine::edits::MoveObjects move;
    move.page = page;
    move.dx = delta.dx;
    move.dy = delta.dy;
    // Works on a copy, because the objects have not moved yet. A box with x from 20 to 60 and a dx
    // of 10 is expected at 30 to 70, and that is where it is looked for after the edit.
    std::vector<PageObjectBox> moved = selection.selected_boxes;
    for (PageObjectBox& box : moved) {
        move.objects.push_back(box.key());
        box.rect = {box.rect.x0 + delta.dx, box.rect.y0 + delta.dy, box.rect.x1 + delta.dx,
                    box.rect.y1 + delta.dy};
    }
    selection.moved_boxes = std::move(moved);
    // The edit is only built here. The caller has to hand it to the tab, since
    // keep_object_selection forgets the expected boxes when no edit is pending and the document is
    // unchanged.
    return engine::DocumentEdit{std::move(move)};
}

void object_selection_step(PageStepContext& step) {
    EditToolInputs* edit_tool = edit_tool_of(step);
    if (!edit_tool) return;
    AreaToolInputs& tools = *step.inputs.area_tools;
    const ObjectStep o{step,
                       edit_tool->tab,
                       edit_tool->session,
                       tool_record<EditingTabRecord>(edit_tool->tab).object_selection,
                       pointer_facts(tools.state, step.inputs.view_rect),
                       step.inputs.pages[step.page]};
    // Comes before everything else, so that a press on a selected image's corner reaches its
    // handles even when the group could claim it.
    if (image_handles_own_pointer(o) || !tools.modify_allowed) return;
    ObjectSelection& s = o.selection;
    // While input is held the pointer counts as taken, so the press does not fall through to other
    // interactions either.
    if (s.input_blocked) {
        step.facts.pointer_taken = true;
        return;
    }
    if (text_edit_pending(o.tab)) {
        claim_press_while_typing(o);
        return;
    }
    // Comes before the test for being over the page, because a drag may leave the page and still
    // has to be continued and finished.
    if (selection_here(s, step.page) && s.drag_phase != ObjectDragPhase::Idle) {
        continue_object_drag(o);
        return;
    }
    const ViewPoint p = o.facts.position;
    if (!over_this_page(o, p)) {
        // An existing selection on this page keeps the pointer even when it is elsewhere.
        if (selection_here(s, step.page) && !s.selected_boxes.empty())
            step.facts.pointer_taken = true;
        return;
    }
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        object_press(o, p);
        return;
    }
    if (selection_here(s, step.page) && !s.selected_boxes.empty()) {
        step.facts.pointer_taken = true;
        if (selection_screen_bounds(s.selected_boxes, step.geometry, o.info).contains(p))
            object_pointer_shape(step, PointerShape::Move);
    }
}

void object_selection_frames(PageStepContext& step) {
    EditToolInputs* edit_tool = edit_tool_of(step);
    if (!edit_tool) return;
    const ObjectSelection& s = tool_record<EditingTabRecord>(edit_tool->tab).object_selection;
    if (!selection_here(s, step.page)) return;
    const PageInfo& info = step.inputs.pages[step.page];
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const bool dragging = s.drag_phase != ObjectDragPhase::Idle;
    // A dragged group is painted at an offset while its stored boxes stay put: from (100, 100) to
    // (130, 90) every box is drawn 30 to the right and 10 higher. A marquee moves nothing, so its
    // offset is zero.
    const ViewPoint offset = dragging && !s.marquee ? ViewPoint{s.drag_pointer.x - s.drag_start.x,
                                                                s.drag_pointer.y - s.drag_start.y}
                                                    : ViewPoint{0, 0};
    constexpr float inf = std::numeric_limits<float>::infinity();
    ViewRect bounds{inf, inf, -inf, -inf};
    for (const PageObjectBox& box : s.selected_boxes) {
        const ViewRect r = moved_by(object_box_screen_rect(step.geometry, info, box), offset);
        fill_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, to_imgui(kObjectFill), 0);
        stroke_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, to_imgui(kObjectBlue), 0, 1.5f,
                    StrokeKind::Outside);
        bounds = {std::min(bounds.min_x, r.min_x), std::min(bounds.min_y, r.min_y),
                  std::max(bounds.max_x, r.max_x), std::max(bounds.max_y, r.max_y)};
    }
    // The common outline is for groups, since a single box already has its own frame.
    if (s.selected_boxes.size() >= 2) {
        const ViewRect g = bounds.grown(kBoundsMargin);
        stroke_rect(draw, {g.min_x, g.min_y}, {g.max_x, g.max_y}, to_imgui(kBoundsOutline), 0, 1.0f,
                    StrokeKind::Outside);
    }
    if (dragging && s.marquee) {
        // Clipped just as release_marquee does it, so the painted area is the one that will
        // select.
        const ViewRect m = spanned(s.drag_start, s.drag_pointer).clipped_to(step.geometry.rect);
        fill_rect(draw, {m.min_x, m.min_y}, {m.max_x, m.max_y}, to_imgui(kMarqueeFill), 0);
        stroke_rect(draw, {m.min_x, m.min_y}, {m.max_x, m.max_y}, to_imgui(kObjectBlue), 0, 1.0f,
                    StrokeKind::Outside);
    }
}

void keep_object_selection(DocumentTab& tab, const engine::Session& session, NoticeState& notice) {
    ObjectSelection& s = tool_record<EditingTabRecord>(tab).object_selection;
    // Cleared on each call, so a claim has to be renewed by the step for as long as the press
    // lasts.
    s.press_claimed = false;
    // Taking the notice out of the record makes it appear once and not again on every call.
    if (auto shown = std::exchange(s.selection_notice, std::nullopt))
        set_notice_text(notice, std::move(*shown));
    // An equal stamp means that no edit has been applied since the last call. While an edit still
    // waits, the expected boxes are kept for it.
    if (s.document_stamp == session.edit_count) {
        // A queued move that was refused or dropped leaves nothing to find.
        if (!tab.pending_edit) s.moved_boxes.reset();
        return;
    }
    // Has to happen before the lookup below, which would otherwise get the page's listing from
    // before the edit.
    s.page_object_cache.clear();
    // A drag begun before the edit was measured against boxes that may have moved, so it is given
    // up without effect.
    s.drag_phase = ObjectDragPhase::Idle;
    if (s.selection_active && !s.selected_boxes.empty()) {
        // After an undo or another change the objects are looked for where
        // they were; after this selection's move, where it put them.
        const std::vector<PageObjectBox> wanted =
            s.moved_boxes ? *std::exchange(s.moved_boxes, std::nullopt) : s.selected_boxes;
        const PageObjectList fresh = cached_page_objects(s, session, s.selection_page);
        std::optional<std::vector<PageObjectBox>> found;
        // The objects must all be found, or the selection is cleared. When a move from 20 to 30 is
        // undone, the boxes are looked for at 30, nothing matches, and the selection ends instead
        // of pointing at the wrong place.
        if (fresh) found = refind_objects(wanted, *fresh);
        if (found) {
            s.selected_boxes = std::move(*found);
        } else {
            clear_object_selection(s);
        }
    }
    s.moved_boxes.reset();
    // Stored last, so the search runs once for each change of the edit count.
    s.document_stamp = session.edit_count;
}

void hold_object_selection_input(ObjectSelection& selection, bool held) {
    selection.input_blocked = held;
    // Holding input abandons a running drag, so a move under way is never applied. The selected
    // boxes stay, and releasing the hold only lets new input in.
    if (!held) return;
    selection.drag_phase = ObjectDragPhase::Idle;
    selection.held_press.down = false;
}

}  // namespace ts::ui
