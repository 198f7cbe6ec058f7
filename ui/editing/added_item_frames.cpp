/*
 * A page step draws the frames of the added items while one of the two text tools is active. For
 * each item on the page it turns the item's rectangle into screen points, then draws a thin frame
 * if the pointer is near or, for the selected item, a full frame with corner handles. During a
 * drag the rectangle is shifted or resized for drawing only, from the pointer's way since the
 * press; the item itself is not changed here.
 */
#include "ui/editing/added_item_frames.hpp"

#include <imgui.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "edit/added_items.hpp"
#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/page_painting.hpp"
#include "ui/canvas/pointer_facts.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/edit_tool_inputs.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/painter.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kItemFrameRed{198, 40, 40, 255};
// Each channel is scaled by 179 / 255: 198 becomes 139 and 40 becomes 28.
constexpr Color32 kItemHoverRed{139, 28, 28, 179};  // the red at alpha 179, premultiplied
constexpr float kItemFrameOut = 1.0f;               // the frame stands this far outside the item
constexpr float kItemHoverSlack = 2.0f;
constexpr float kItemHandleRadius = 3.5f;
constexpr float kItemStroke = 1.5f;

void item_frame(ImDrawList* draw, const ViewRect& r, Color32 colour, float width) {
    stroke_rect(draw, {r.min_x, r.min_y}, {r.max_x, r.max_y}, to_imgui(colour), 0, width,
                StrokeKind::Outside);
}

void item_handles(ImDrawList* draw, const ViewRect& r) {
    for (const ImVec2 corner : {ImVec2(r.min_x, r.min_y), ImVec2(r.max_x, r.min_y),
                                ImVec2(r.min_x, r.max_y), ImVec2(r.max_x, r.max_y)}) {
        draw->AddCircleFilled(corner, kItemHandleRadius, IM_COL32_WHITE);
        // Drawn after the white disc, so that the ring lies on top of it. A segment count of 0
        // lets ImGui choose one to suit the radius.
        draw->AddCircle(corner, kItemHandleRadius, to_imgui(kItemFrameRed), 0, kItemStroke);
    }
}

}  // namespace

ViewRect dragged_item_screen_rect(const ViewRect& r, bool picture, const ItemDrag& drag,
                                  ViewPoint delta) {
    if (!drag.resize)
        return {r.min_x + delta.x, r.min_y + delta.y, r.max_x + delta.x, r.max_y + delta.y};
    // Dragging a corner outwards grows the box.
    double gx = drag.min_x ? -delta.x : delta.x;
    double gy = drag.min_y ? -delta.y : delta.y;
    const double w = r.width(), h = r.height();
    // A picture without width or height skips this, as the ratios would divide by zero.
    if (picture && w > 0 && h > 0) {
        // The larger ratio wins, so the picture reaches the pointer on at least one axis. A 40 x
        // 20 picture pulled 20 right at its bottom right corner gives 1.5 against 1, so it becomes
        // 60 x 30. The floor of 0.05 keeps it from vanishing or turning over.
        const double s = std::max({(w + gx) / w, (h + gy) / h, 0.05});
        gx = s * w - w;
        gy = s * h - h;
    }
    ViewRect out = r;
    if (drag.min_x)
        out.min_x -= static_cast<float>(gx);
    else
        out.max_x += static_cast<float>(gx);
    if (drag.min_y)
        out.min_y -= static_cast<float>(gy);
    else
        out.max_y += static_cast<float>(gy);
    // A text box may be dragged past its opposite side. With x from 100 to 140, pulling the right
    // side by -60 puts it at 80, and the sides are swapped to give 80 to 100.
    return {std::min(out.min_x, out.max_x), std::min(out.min_y, out.max_y),
            std::max(out.min_x, out.max_x), std::max(out.min_y, out.max_y)};
}

void added_item_frames(PageStepContext& step) {
    PagePaintInputs& in = step.inputs;
    if (!in.area_tools || !in.area_tools->edit_tool || step.page >= in.pages.size() ||
        (in.tools.tool != PageTool::AddText && in.tools.tool != PageTool::EditText))
        return;
    const DocumentTab& tab = in.area_tools->edit_tool->tab;
    const engine::Session& session = in.area_tools->edit_tool->session;
    // An item's place in this list is its identity: the draft, the selection and the drag all
    // refer to it by page and index.
    const std::vector<edit::AddedItem> items = edit::page_added_items(*session.document, step.page);
    if (items.empty()) return;
    const PageInfo& info = in.pages[step.page];
    const PointerFacts& f = pointer_facts(in.area_tools->state, in.view_rect);
    const std::optional<TextBoxDraft>& draft = tool_record<EditingTabRecord>(tab).added_text.draft;
    const std::optional<ItemDrag>& drag = tool_record<EditingTabRecord>(tab).added_text.item_drag;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The box open for typing is drawn by its editor.
        if (draft && draft->existing == i && draft->page == step.page) continue;
        const edit::AddedContent& item = items[i].content;
        ViewRect r = run_screen_rect(step.geometry, info,
                                     std::visit([](const auto& c) { return c.rect; }, item));
        if (tool_record<EditingTabRecord>(tab).selected_added_item != AddedItemRef{step.page, i}) {
            if (f.known && r.grown(kItemHoverSlack).contains(f.position))
                item_frame(draw, r.grown(kItemFrameOut), kItemHoverRed, 1.0f);
            continue;
        }
        // Without a known pointer position there is no distance to apply, and the frame stays at
        // the item's own place.
        if (f.known && drag && drag->page == step.page && drag->ordinal == i)
            r = dragged_item_screen_rect(
                r, std::holds_alternative<edit::AddedImage>(item), *drag,
                {f.position.x - drag->start.x, f.position.y - drag->start.y});
        // The stroke runs outside this rectangle, so the frame covers from 1 to 2.5 points beyond
        // the item.
        const ViewRect frame = r.grown(kItemFrameOut);
        item_frame(draw, frame, kItemFrameRed, kItemStroke);
        item_handles(draw, frame);
    }
}

}  // namespace ts::ui
