// A tab group: its header strip of tabs (with the overflow button and, when
// floating, the grip that moves the window) over the active panel's body.
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/docking/dock_area.hpp"
#include "ui/docking/panel_menu.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::Rect;

constexpr float kGripWidth = 12.0f;
constexpr float kTabPadding = 24.0f;
constexpr float kMinTabWidth = 40.0f;
constexpr float kOverflowWidth = 22.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
// Its minimum lies above its maximum on both axes, so no point is inside it. It stands in the
// group record for a panel whose tab is not shown.
constexpr Rect kEmptyRect{kInf, kInf, -kInf, -kInf};

ImVec2 lo(const Rect& r) { return {r.min_x, r.min_y}; }
ImVec2 hi(const Rect& r) { return {r.max_x, r.max_y}; }

// The grip at the left of a floating group's header: dragging it moves the
// window while every panel of the group may move.
void group_grip(DockFrameState& state, const std::vector<PanelId>& panels, const Rect& rect,
                float header_bottom) {
    const DockStyle& style = *state.style;
    const Rect grip{rect.min_x, rect.min_y, std::min(rect.max_x, rect.min_x + kGripWidth),
                    header_bottom};
    ImGuiContext* context = ImGui::GetCurrentContext();
    // The group's first panel stands for the whole group in the id, the drag record and the move,
    // so the list must not be empty. show_tab_group ensures this by returning early unless active
    // is below panels.size().
    const Response r =
        interact_rect(dock_panel_id(state.dock_id, "grip", panels[0]), ImRect(lo(grip), hi(grip)));
    record_widget(r, WidgetRole::Button, style.texts.move_to_group);
    register_owned(state, r.id);
    if (r.hovered) set_pointer_shape(context, PointerShape::Grab);
    // One panel that may not move holds the whole group in place, though the grip is still drawn
    // and still reacts to hovering.
    const bool movable = std::ranges::all_of(
        panels, [&](PanelId panel) { return state.callbacks.capabilities(panel).movable; });
    const ImGuiID drag_id = dock_child_id(state.dock_id, "group-drag");
    if (movable && r.drag_started) {
        memory_insert(context, drag_id,
                      GroupDrag{{rect.min_x, rect.min_y, rect.width(), rect.height()}, panels[0]});
    }
    // A move needs the GroupDrag record stored when the drag started, so removing that record
    // stops the window even while the pointer is still dragging. Escape or a window without focus
    // sends no move in that frame.
    if (movable && r.dragged && memory_get<GroupDrag>(context, drag_id) &&
        !named_key_pressed(ImGuiKey_Escape) && state.window_focused) {
        const ImVec2 motion = drag_motion(r);
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        // The motion is added to both corners, so the size handed to the clamp is unchanged: a
        // window from x 100 to 400 with motion 20 becomes 120 to 420.
        const Rect moved = dock::clamp_rect_into({0, 0, display.x, display.y},
                                                 {rect.min_x + motion.x, rect.min_y + motion.y,
                                                  rect.max_x + motion.x, rect.max_y + motion.y});
        state.operations.push_back({DockOperation::MoveFloating{
            panels[0], {moved.min_x, moved.min_y, moved.width(), moved.height()}}});
    }
    const float cx = (grip.min_x + grip.max_x) / 2;
    const float cy = (grip.min_y + grip.max_y) / 2;
    ImGui::GetWindowDrawList()->AddLine({cx, cy - 5}, {cx, cy + 5}, style.border_color,
                                        style.border_width);
}

void overflow_button(DockFrameState& state, const std::vector<PanelId>& panels,
                     const std::vector<std::size_t>& hidden, PanelId active, const Rect& rect) {
    const DockStyle& style = *state.style;
    // The button and its popup share this id. It depends on the active panel, so once another
    // panel becomes active, a list opened under the old id is no longer submitted here.
    const ImGuiID id = dock_panel_id(state.dock_id, "overflow", active);
    const Response r = interact_rect(id, ImRect(lo(rect), hi(rect)));
    register_owned(state, id);
    record_widget(r, WidgetRole::Button, style.texts.panels);
    const char* glyph = "\xE2\x80\xA6";
    const ImVec2 size = text_size(style.title_font, glyph);
    draw_text(ImGui::GetWindowDrawList(), style.title_font,
              {(rect.min_x + rect.max_x - size.x) / 2, (rect.min_y + rect.max_y - size.y) / 2},
              style.colors.text, glyph);
    // Opening comes before BeginPopupEx, so the list is there in the same frame as the click.
    if (r.clicked) ImGui::OpenPopupEx(id);
    place_popup_below(id, ImRect(lo(rect), hi(rect)), PopupEdge::Right);
    if (ImGui::BeginPopupEx(id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                    ImGuiWindowFlags_NoSavedSettings)) {
        show_overflow_tab_list(hidden, panels, state);
        ImGui::EndPopup();
    }
}

}  // namespace

// Finds where the drawn tabs stop, capped at the strip's right end. With a strip from 12 to 150
// and tabs ending at 100 and 180 the result is 150; with no drawable tab it is 12.
float tab_row_end(const std::vector<TabSlot>& slots, float strip_left, float strip_right) {
    // A NaN would pass through both std::max and std::min below, as comparisons with it are false.
    if (std::isnan(strip_left)) return strip_right;
    float end = strip_left;
    for (const TabSlot& slot : slots) {
        if (dock::drawable(slot.rect)) end = std::max(end, slot.rect.max_x);
    }
    return std::min(end, strip_right);
}

// Fills the header from the left with the grip, the tabs and the overflow button, while the
// viewer's extras are held at the right end. The body of the active panel takes what is left
// below.
void show_tab_group(DockFrameState& state, const std::vector<PanelId>& panels, std::uint64_t active,
                    const Rect& rect, bool floating) {
    // Also covers an empty group, since no index is below a size of 0.
    if (active >= panels.size()) return;
    const DockStyle& style = *state.style;
    const PanelId active_panel = panels[active];
    const dock::PanelCapabilities caps = state.callbacks.capabilities(active_panel);
    GroupRecord record;
    record.area = rect;
    record.docked = !floating;
    record.panel = active_panel;
    // A lone panel without capabilities gets no header: its body fills the whole rectangle, and
    // its record is stored without tabs.
    if (panels.size() == 1 && caps == dock::PanelCapabilities{}) {
        show_panel_body(state, active_panel, rect);
        state.groups.push_back(std::move(record));
        return;
    }
    ImDrawList* list = ImGui::GetWindowDrawList();
    // In a group shorter than the header, the header takes the full height and the body gets none:
    // 20 high with a header of 28 gives a header of 20.
    const float hb = std::min(rect.max_y, rect.min_y + style.header_height);
    list->AddRectFilled(lo(rect), {rect.max_x, hb}, style.colors.header_bg);

    float ts = rect.min_x;
    if (floating) {
        group_grip(state, panels, rect, hb);
        ts = std::min(rect.max_x, rect.min_x + kGripWidth);
    }
    float extras = state.viewer->header_extras_width(panels);
    // NaN would slip through std::clamp, so a width that is not finite counts as 0. The upper
    // bound is the room right of the grip: a floating group 200 wide leaves at most 188.
    extras = std::isfinite(extras) ? std::clamp(extras, 0.0f, std::max(0.0f, rect.max_x - ts)) : 0;
    if (extras > 0) {
        ImGui::SetCursorScreenPos({rect.max_x - extras, rect.min_y});
        ImGui::BeginChild(dock_panel_id(state.dock_id, "header", active_panel),
                          {extras, hb - rect.min_y});
        state.viewer->header_extras(panels);
        // ImGui requires EndChild whatever BeginChild returned, so that result is not tested.
        ImGui::EndChild();
    }

    std::vector<float> widths;
    widths.reserve(panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const ImU32 color = i == active ? style.colors.text : style.colors.inactive_text;
        // Asks for the title with the same style and colour as show_panel_tab does, so the width
        // measured belongs to the text that is drawn.
        const std::string title = state.viewer->panel_tab_title(
            panels[i], state.callbacks.title(panels[i]), style, color);
        widths.push_back(text_size(style.title_font, title).x + kTabPadding);
    }
    // Grip and extras are taken off first: a floating group 400 wide with extras of 60 offers the
    // tabs 400 - 12 - 60 = 328.
    const dock::TabFit fit = dock::fit_tabs(
        widths, active, std::max(0.0f, rect.max_x - ts - extras), kMinTabWidth, kOverflowWidth);
    float x = ts;
    std::vector<bool> slotted(panels.size(), false);
    for (const auto& [index, width] : fit.visible) {
        if (index >= panels.size()) continue;
        const Rect tab{x, rect.min_y, x + width, hb};
        // The tab gets the whole group's rectangle as its area, so a drag records the pointer's
        // offset within the group and not within the tab.
        show_panel_tab(state, panels[index], tab, index == active, rect);
        record.tabs.push_back({panels[index], tab});
        slotted[index] = true;
        x += width;
    }
    if (!fit.overflow.empty() && fit.overflow_width > 0) {
        overflow_button(state, panels, fit.overflow, active_panel,
                        {x, rect.min_y, x + fit.overflow_width, hb});
    }
    // Panels left without a tab still enter the record. They follow the visible ones, so a
    // position in record.tabs need not match the index in panels.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (!slotted[i]) record.tabs.push_back({panels[i], kEmptyRect});
    }
    // Runs to the group's right edge and so includes the overflow button, the empty space and the
    // extras.
    record.tab_strip = Rect{ts, rect.min_y, rect.max_x, hb};
    record.accepts_tabs = caps.accepts_tabs;
    state.groups.push_back(std::move(record));

    show_panel_body(state, active_panel, {rect.min_x, hb, rect.max_x, rect.max_y});
    // Added after the body so that the border lies over anything the body puts in this same draw
    // list.
    if (style.border_width > 0) {
        list->AddRect(lo(rect), hi(rect), style.border_color, 0, 0, style.border_width);
    }
}

// Stacks the entries from top to bottom, each with a header, and divides the remaining height
// among the open ones by weight. In a height of 390 with three headers of 30, 300 is free; open
// entries weighing 100 and 200 then get 100 and 200.
void show_stack(DockFrameState& state, const std::vector<dock::StackEntry>& entries,
                const Rect& rect) {
    const DockStyle& style = *state.style;
    const std::size_t n = entries.size();
    const float height = rect.height();
    // Headers shrink evenly when they do not all fit: three in a height of 60 get 20 each, and
    // nothing is left free. The lower bound of 1 avoids dividing by zero for an empty stack.
    const float hh =
        std::min(style.header_height, height / static_cast<float>(std::max<std::size_t>(n, 1)));
    const float free =
        std::max(0.0f, height - std::min(height, static_cast<float>(n) * style.header_height));
    // A stored height is a relative weight, not a height on screen. The floor of 1 keeps the total
    // above zero as soon as one entry is open.
    const auto weight = [&](const dock::StackEntry& e) {
        return std::max(e.height.value_or(style.min_panel), 1.0f);
    };
    double total = 0;
    for (const dock::StackEntry& e : entries) {
        if (e.open) total += weight(e);
    }
    const float xt = std::max(rect.min_x, rect.max_x - 18);
    const float xc = (xt + rect.max_x) / 2;
    struct Candidate {
        std::size_t index;
        Rect band;
    };
    std::vector<Candidate> candidates;
    float y = rect.min_y;
    for (std::size_t i = 0; i < n; ++i) {
        const dock::StackEntry& e = entries[i];
        const float share = total > 0 && e.open ? static_cast<float>(weight(e) * free / total) : 0;
        // Capped so that rounding in the shares cannot push an entry below the stack.
        const float eb = std::min(rect.max_y, y + hh + share);
        const float hb = std::min(eb, y + hh);
        const Rect header{rect.min_x, y, rect.max_x, hb};
        const Rect entry{rect.min_x, y, rect.max_x, eb};
        show_panel_tab(state, e.panel, header, e.open, entry);

        // Lies over the right end of the tab just submitted. It must come after show_panel_tab,
        // because the later widget takes the pointer there.
        const Rect toggle{xt, y, rect.max_x, hb};
        if (dock::drawable(toggle)) {
            const ImGuiID id = dock_panel_id(state.dock_id, "collapse", e.panel);
            const Response r = interact_rect(id, ImRect(lo(toggle), hi(toggle)));
            register_owned(state, id);
            record_widget(r, WidgetRole::CheckBox, state.callbacks.title(e.panel),
                          toggled_facts(e.open));
            const char* glyph = e.open ? "\xE2\x88\x92" : "+";
            const ImVec2 size = text_size(style.title_font, glyph);
            draw_text(ImGui::GetWindowDrawList(), style.title_font,
                      {xc - size.x / 2, (y + hb) / 2 - size.y / 2}, style.colors.text, glyph);
            if (r.clicked)
                state.operations.push_back({dock::DockOperation::SetStackOpen{e.panel, !e.open}});
        }
        if (e.open) show_panel_body(state, e.panel, {rect.min_x, hb, rect.max_x, eb});
        GroupRecord record;
        record.tabs.push_back({e.panel, header});
        record.area = entry;
        record.tab_strip = header;
        record.accepts_tabs = state.callbacks.capabilities(e.panel).accepts_tabs;
        record.panel = e.panel;
        state.groups.push_back(std::move(record));
        // Only remembered here: the handles are made after the loop, so they come later than every
        // body they border on. The band reaches 1 to each side of the entry's lower edge.
        if (free > 0 && e.open) {
            candidates.push_back({i,
                                  {rect.min_x, std::max(rect.min_y, eb - 1), rect.max_x,
                                   std::min(rect.max_y, eb + 1)}});
        }
        y = eb;
    }
    const double per_weight = total > 0 ? free / total : 0;
    for (const Candidate& c : candidates) {
        // Closed entries in between have no height to give, so the partner is the next open one.
        // The last open entry has none and gets no handle.
        std::size_t next = c.index + 1;
        while (next < n && !entries[next].open) ++next;
        if (next >= n) continue;
        const dock::StackEntry& upper = entries[c.index];
        const dock::StackEntry& lower = entries[next];
        const PanelSizeLimits la = state.callbacks.limits(upper.panel);
        const PanelSizeLimits lb = state.callbacks.limits(lower.panel);
        // A maximum below the minimum is raised to it, so each panel's own limits never contradict
        // each other.
        const float min1 = std::max(la.min_height, style.min_panel);
        const float max1 = std::max(min1, la.max_height);
        const float min2 = std::max(lb.min_height, style.min_panel);
        const float max2 = std::max(min2, lb.max_height);
        const double h1 = weight(upper);
        const double sum = h1 + weight(lower);
        // The height both bodies share. It stays constant during a resize: what one gains, the
        // other loses.
        const float s = static_cast<float>(per_weight * sum);
        // Minimums that do not fit together shrink by the same factor. With 120 and 80 in a shared
        // 100, k is 0.5, so lo1 and hi1 both become 60 and the handle cannot move.
        const float k = min1 + min2 > s ? s / std::max(min1 + min2, 1.0f) : 1.0f;
        const float lo1 = std::min(s, k * min1);
        const float hi1 = std::min(s, std::max(lo1, s - k * min2));
        // The lower panel's maximum sets a least height for the upper one. If the maximums cannot
        // both hold, they are dropped and the minimums alone decide: with 900 shared and maximums
        // of 300, lo2 is 600 but hi2 only 300.
        const float lo2 = std::max(lo1, s - max2);
        const float hi2 = std::min(max1, hi1);
        const float range_lo = lo2 <= hi2 ? lo2 : lo1;
        const float range_hi = lo2 <= hi2 ? hi2 : hi1;
        const float current = static_cast<float>(per_weight * h1);

        ResizeHandle handle;
        handle.range = ResizeRange{current, range_lo, range_hi};
        handle.id = dock_panel_id(state.dock_id, "stack-resize", upper.panel);
        handle.label = style.texts.resize_panels;
        handle.separator = c.band;
        handle.axis = dock::SplitAxis::Vertical;
        handle.color = style.colors.accent;
        const HandleResult result = resize_handle(handle);
        register_owned(state, result.response.id);
        if (per_weight <= 0 || !result.changed()) continue;
        const float target = std::min(range_hi, std::max(range_lo, current + result.change));
        // These bounds keep both weights between 1 and 1,000,000: a sum of 300 allows 1 to 299.
        // For a sum above 2,000,000 the lower bound passes the upper one, so the clamp below
        // raises the latter to keep its range valid.
        const double lo_w = std::max(sum - 1'000'000.0, 1.0);
        const double hi_w = std::min(sum - 1.0, 1'000'000.0);
        // Turns the movement on screen back into weight. At 0.5 per unit of weight, moving 20 down
        // changes weights of 100 and 200 to 140 and 160.
        const double new_h1 =
            std::clamp(h1 + (target - current) / per_weight, lo_w, std::max(lo_w, hi_w));
        state.operations.push_back(
            {dock::DockOperation::ResizeStack{upper.panel, static_cast<float>(new_h1)}});
        // Both operations belong together: the sum of the two weights stays the same, so the total
        // does too and the other open entries keep their heights.
        state.operations.push_back(
            {dock::DockOperation::ResizeStack{lower.panel, static_cast<float>(sum - new_h1)}});
    }
}

}  // namespace ts::ui
