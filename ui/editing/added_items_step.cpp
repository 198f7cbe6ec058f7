#include "ui/editing/added_items_step.hpp"

#include <imgui.h>

#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <variant>
#include <vector>

#include "edit/added_items.hpp"
#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/edit_tool_inputs.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {

namespace {

constexpr float kAddedItemHandleReach = 6.0f;  // from a corner of the selected item
constexpr float kAddedItemSlack = 2.0f;        // around an item, screen points

void added_item_pointer_shape(PageStepContext& step, PointerShape shape) {
    set_pointer_shape(ImGui::GetCurrentContext(), shape);
    step.facts.cursor_free = false;
}

PointerShape resize_shape(std::pair<bool, bool> corner) {
    return corner.first == corner.second ? PointerShape::ResizeNwSe : PointerShape::ResizeNeSw;
}

// A drag that starts on an added item moves it; one that starts on a
// corner of the selected item resizes it. The item is then the one being
// edited until its change applies.
bool start_added_item_drag(DocumentTab& tab, const engine::Session& session, std::uint64_t page,
                           const std::vector<edit::AddedItem>& items,
                           const std::function<ViewRect(std::size_t)>& screen_rect,
                           ViewPoint origin) {
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    ItemDrag drag{page, 0, false, false, false, origin};
    bool found = false;
    const std::optional<AddedItemRef>& selected = record.selected_added_item;
    if (selected && selected->page == page && selected->item_index < items.size()) {
        if (const auto corner = item_handle_at(screen_rect(selected->item_index), origin)) {
            drag.ordinal = selected->item_index;
            drag.resize = true;
            std::tie(drag.min_x, drag.min_y) = *corner;
            found = true;
        }
    }
    for (std::size_t i = items.size(); !found && i-- > 0;) {
        if (!screen_rect(i).grown(kAddedItemSlack).contains(origin)) continue;
        drag.ordinal = i;
        found = true;
    }
    if (!found) return false;
    record.selected_added_item = AddedItemRef{page, drag.ordinal};
    record.added_item_edit =
        AddedItemEdit{page,
                      drag.ordinal,
                      session.edit_count,
                      std::visit([](const auto& c) { return c.rect; }, items[drag.ordinal].content),
                      false,
                      std::nullopt};
    record.added_text.item_drag = drag;
    return true;
}

// While the button is held the frames step shows the item where it goes;
// at the release its change waits in the tab's pending edit.
void follow_added_item_drag(PageStepContext& step, DocumentTab& tab, const engine::Session& session,
                            const PointerFacts& f) {
    std::optional<ItemDrag>& drag = tool_record<EditingTabRecord>(tab).added_text.item_drag;
    added_item_pointer_shape(
        step, drag->resize ? resize_shape({drag->min_x, drag->min_y}) : PointerShape::Move);
    step.facts.pointer_taken = true;
    if (!f.drag_stopped && ImGui::IsMouseDown(ImGuiMouseButton_Left)) return;
    const ItemDrag ended = *std::exchange(drag, std::nullopt);
    const std::vector<edit::AddedItem> items = edit::page_added_items(*session.document, step.page);
    if (ended.ordinal >= items.size()) {
        // The item went meanwhile: nothing to change.
        tool_record<EditingTabRecord>(tab).added_item_edit.reset();
        return;
    }
    const edit::AddedContent& item = items[ended.ordinal].content;
    const ViewPoint at = f.known ? f.position : ended.start;
    const auto rect = dragged_item_rect(step.geometry, step.inputs.pages[step.page], item, ended,
                                        {at.x - ended.start.x, at.y - ended.start.y});
    if (rect)
        tab.pending_edit =
            engine::edits::EditAddedItem{with_item_rect(item, *rect), step.page, ended.ordinal};
}

}  // namespace

std::optional<std::pair<bool, bool>> item_handle_at(const ViewRect& r, ViewPoint p) {
    const std::array<std::pair<ViewPoint, std::pair<bool, bool>>, 4> corners{{
        {{r.min_x, r.min_y}, {true, true}},
        {{r.max_x, r.min_y}, {false, true}},
        {{r.min_x, r.max_y}, {true, false}},
        {{r.max_x, r.max_y}, {false, false}},
    }};
    for (const auto& [corner, sides] : corners)
        if (std::hypot(corner.x - p.x, corner.y - p.y) <= kAddedItemHandleReach) return sides;
    return std::nullopt;
}

void added_items_step(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || !in.area_tools->edit_tool || !in.area_tools->modify_allowed ||
        step.page >= in.pages.size() || step.facts.pointer_taken)
        return;
    const PageTool tool = in.tools.tool;
    if (tool != PageTool::AddText && tool != PageTool::EditText) return;
    DocumentTab& tab = in.area_tools->edit_tool->tab;
    EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    const engine::Session& session = in.area_tools->edit_tool->session;
    const PointerFacts& f = pointer_facts(in.area_tools->state, in.view_rect);
    if (record.added_text.item_drag && record.added_text.item_drag->page == step.page) {
        follow_added_item_drag(step, tab, session, f);
        return;
    }
    const PageInfo& info = in.pages[step.page];
    const std::vector<edit::AddedItem> items = edit::page_added_items(*session.document, step.page);
    const std::function<ViewRect(std::size_t)> screen_rect = [&](std::size_t i) {
        return run_screen_rect(step.geometry, info,
                               std::visit([](const auto& c) { return c.rect; }, items[i].content));
    };
    // Not while a box is typed or several objects are being gathered.
    if (f.drag_started && !record.added_text.item_drag && !record.added_text.draft &&
        tab.takes_input && record.object_selection.drag_phase == ObjectDragPhase::Idle &&
        step.geometry.rect.contains(f.press_origin) &&
        start_added_item_drag(tab, session, step.page, items, screen_rect, f.press_origin)) {
        follow_added_item_drag(step, tab, session, f);
        return;
    }
    if (!f.known || !f.over_area || !step.geometry.rect.contains(f.position)) return;
    std::optional<std::pair<bool, bool>> handle;
    const std::optional<AddedItemRef>& selected = record.selected_added_item;
    if (selected && selected->page == step.page && selected->item_index < items.size())
        handle = item_handle_at(screen_rect(selected->item_index), f.position);
    const std::optional<std::size_t> hovered =
        added_item_at(step.geometry, info, items, f.position);
    // Over page text with the add-text tool, the text-region step answers.
    if (tool == PageTool::AddText && !handle && !hovered &&
        over_page_text(tab, session, step.geometry, info, step.page, f.position)) {
        step.facts.over_page_text = true;
        return;
    }
    if (handle) {
        added_item_pointer_shape(step, resize_shape(*handle));
    } else if (hovered) {
        added_item_pointer_shape(step, PointerShape::Move);
    } else if (tool == PageTool::AddText) {
        // Empty page space: a click starts a new box here.
        added_item_pointer_shape(step, PointerShape::Text);
    }
    // A click selects the picture under it (a text item is selected by the
    // click that opens its box); one on empty space clears the selection.
    if (f.primary_click && hovered &&
        !std::holds_alternative<edit::AddedText>(items[*hovered].content))
        record.selected_added_item = AddedItemRef{step.page, *hovered};
    if (f.primary_click && !hovered && !handle) record.selected_added_item.reset();
    // A press, drag or click on an item is this step's, and with the
    // add-text tool the whole page is.
    const bool pressed = f.primary_click || f.double_click || f.drag_started ||
                         ImGui::IsMouseDown(ImGuiMouseButton_Left);
    if (((handle || hovered) && pressed) || tool == PageTool::AddText)
        step.facts.pointer_taken = true;
}

}  // namespace ts::ui
