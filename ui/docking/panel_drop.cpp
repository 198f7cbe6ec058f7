// Dropping a dragged tab: the target under the pointer among the groups
// drawn this frame (the topmost first), its preview while the button is
// down and one Move or Float on release.
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "dock/validate.hpp"
#include "ui/docking/dock_area.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::DockPlacement;
using dock::Rect;

// Bounds both the groups in a frame and the tabs in the group under the pointer; above it
// find_target reports no target.
constexpr std::size_t kMaxRecords = 4096;
// A pointer closer than this to where the drag started counts as still: no preview, and no
// operation on release.
constexpr float kStillDistance = 2.0f;

// The placement and anchor go unchanged into the Move operation; highlight and marker serve only
// the preview. Only tab_target sets a marker.
struct DropTarget {
    Rect highlight;
    DockPlacement placement;
    PanelId anchor = PanelId::Canvas;
    std::optional<Rect> marker;
};

// Edges count as inside, so a point on a border shared by two groups lies in both, and the search
// order decides.
bool contains(const Rect& r, ImVec2 p) {
    return p.x >= r.min_x && p.x <= r.max_x && p.y >= r.min_y && p.y <= r.max_y;
}

std::optional<DropTarget> tab_target(const GroupRecord& record, const Rect& strip, ImVec2 p) {
    if (!record.accepts_tabs) return std::nullopt;
    DropTarget target{record.area, {DockPlacement::Tab{}}, record.panel, std::nullopt};
    std::optional<PanelId> before;
    float x = strip.min_x;
    for (const TabSlot& slot : record.tabs) {
        if (!dock::drawable(slot.rect)) continue;
        // The tab goes before the first slot whose middle is right of the pointer. With slots 0 to
        // 100 and 100 to 180, a pointer at 60 has passed 50 but not 140, so it goes before the
        // second with the marker at 100; at 150 it goes last, with the marker at 180.
        if ((slot.rect.min_x + slot.rect.max_x) / 2 > p.x) {
            before = slot.panel;
            x = slot.rect.min_x;
            break;
        }
        x = std::max(x, slot.rect.max_x);
    }
    if (!before) x = std::clamp(x, strip.min_x, strip.max_x);
    target.placement = {DockPlacement::Tab{before}};
    // Two units wide around x, cut to one at either end of the strip.
    target.marker =
        Rect{std::max(strip.min_x, x - 1), strip.min_y, std::min(strip.max_x, x + 1), strip.max_y};
    return target;
}

std::optional<DropTarget> find_target(const DockFrameState& state, PanelId dragged, ImVec2 p) {
    if (state.groups.empty() || state.groups.size() > kMaxRecords) return std::nullopt;
    // Walks backwards because later groups are drawn over earlier ones. The first drawable group
    // holding the pointer settles the result, even when that is no target, so a drop never reaches
    // a group hidden beneath.
    for (auto it = state.groups.rbegin(); it != state.groups.rend(); ++it) {
        const GroupRecord& record = *it;
        if (!dock::drawable(record.area) || !contains(record.area, p)) continue;
        if (record.tabs.size() > kMaxRecords) return std::nullopt;
        PanelId anchor = record.panel;
        // A panel can't be placed relative to itself, so another tab of its group stands in. If it
        // is alone there, no target exists and the caller may float it instead.
        if (anchor == dragged) {
            const auto other = std::ranges::find_if(
                record.tabs, [&](const TabSlot& slot) { return slot.panel != dragged; });
            if (other == record.tabs.end()) return std::nullopt;
            anchor = other->panel;
        }
        if (record.tab_strip && dock::drawable(*record.tab_strip) &&
            contains(*record.tab_strip, p)) {
            auto target = tab_target(record, *record.tab_strip, p);
            if (target) target->anchor = anchor;
            return target;
        }
        // Only docked groups offer edge zones; a floating one goes straight to the centre rule.
        if (record.docked) {
            const auto zone = dock::drop_zone_at(record.area, 0, p.x, p.y);
            if (!zone) return std::nullopt;
            if (*zone != dock::DockZone::Center) {
                const auto half = dock::drop_preview_rect(record.area, *zone);
                if (!half) return std::nullopt;
                return DropTarget{*half, {DockPlacement::Split{*zone}}, anchor, std::nullopt};
            }
        }
        // A centre drop on the panel's own group would change nothing, so it is refused;
        // reordering works through the tab strip above.
        const bool holds = std::ranges::any_of(
            record.tabs, [&](const TabSlot& slot) { return slot.panel == dragged; });
        if (!record.accepts_tabs || holds) return std::nullopt;
        return DropTarget{
            record.area, {DockPlacement::Split{dock::DockZone::Center}}, anchor, std::nullopt};
    }
    return std::nullopt;
}

// The window the panel would float in: its group's size under the pointer,
// kept on the screen.
Rect float_rect(const PanelDrag& drag, ImVec2 p) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Subtracting the grab offset keeps the pointer at the same spot of the panel: pointer 200
    // with offset 10 puts the left edge at 190 before clamping.
    const float x = p.x - drag.grab_offset.x;
    const float y = p.y - drag.grab_offset.y;
    return dock::clamp_rect_into({0, 0, display.x, display.y},
                                 {x, y, x + drag.area.width(), y + drag.area.height()});
}

// The colour at 15 % opacity. ImGui blends straight (not premultiplied)
// colours, so only the alpha is scaled.
ImU32 faint(ImU32 color) {
    // Adding 0.5 makes the later truncation round to nearest: alpha 255 gives 38.75 and is stored
    // as 38.
    const float alpha = static_cast<float>((color >> IM_COL32_A_SHIFT) & 0xFF) * 0.15f + 0.5f;
    const auto scaled = static_cast<ImU32>(std::clamp(alpha, 0.0f, 255.0f));
    return (color & ~IM_COL32_A_MASK) | (scaled << IM_COL32_A_SHIFT);
}

void paint_preview(const DockFrameState& state, const std::optional<DropTarget>& target,
                   const PanelDrag& drag, bool floatable, ImVec2 p) {
    // The foreground list draws over all windows, so the preview isn't covered by the panels.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImU32 accent = state.style->colors.accent;
    if (target) {
        const Rect& h = target->highlight;
        list->AddRectFilled({h.min_x + 1, h.min_y + 1}, {h.max_x - 1, h.max_y - 1}, faint(accent));
        list->AddRect({h.min_x + 2, h.min_y + 2}, {h.max_x - 2, h.max_y - 2}, accent, 0, 0, 2.0f);
        if (target->marker) {
            const Rect& m = *target->marker;
            list->AddRectFilled({m.min_x, m.min_y}, {m.max_x, m.max_y}, accent);
        }
    } else if (floatable) {
        const Rect r = float_rect(drag, p);
        list->AddRect({r.min_x + 1, r.min_y + 1}, {r.max_x - 1, r.max_y - 1}, accent, 0, 0, 2.0f);
    }
}

}  // namespace

// Must run after the groups of this frame are drawn, since find_target reads the records they
// leave in the state.
void run_panel_drop(DockFrameState& state) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const PanelDrag* stored = memory_get<PanelDrag>(context, dock_child_id(state.dock_id, "drag"));
    if (!stored) return;
    // Copied because the stored drag is cleared below while its fields are still needed.
    const PanelDrag drag = *stored;
    const bool down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    const bool released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    const std::vector<PanelId> panels = dock::collect_layout_panels(*state.layout);
    // Escape, lost window focus or a panel gone from the layout cancels the drag. So does a button
    // that is up without a release this frame, so a missed release can't leave the drag hanging.
    if (named_key_pressed(ImGuiKey_Escape) || !state.window_focused ||
        std::ranges::find(panels, drag.panel) == panels.end() || (!down && !released)) {
        clear_dock_drag(context, state.dock_id);
        return;
    }
    const ImVec2 p = ImGui::GetIO().MousePos;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !ImGui::IsMousePosValid(&p)) {
        // Without a usable position the drag waits while the button is held, but a release still
        // ends it.
        if (released) clear_dock_drag(context, state.dock_id);
        return;
    }
    const std::optional<DropTarget> target = find_target(state, drag.panel, p);
    // Cleared before the distance test so that a release ends the drag on every path below.
    if (released) clear_dock_drag(context, state.dock_id);
    if (std::hypot(p.x - drag.start.x, p.y - drag.start.y) < kStillDistance) return;
    const bool floatable = state.callbacks.capabilities(drag.panel).floatable;
    if (!released) {
        paint_preview(state, target, drag, floatable, p);
        return;
    }
    std::optional<DockOperation> operation;
    if (target) {
        operation =
            DockOperation{DockOperation::Move{drag.panel, target->anchor, target->placement}};
    } else if (floatable) {
        const bool in_floating =
            std::ranges::any_of(state.layout->floating, [&](const dock::Floating& f) {
                return std::ranges::find(f.panels, drag.panel) != f.panels.end();
            });
        // A docked panel let go inside its own area without a target stays put; a floating one may
        // be floated again, which moves its window.
        if (!contains(drag.area, p) || in_floating) {
            const Rect r = float_rect(drag, p);
            operation = DockOperation{
                DockOperation::Float{drag.panel, {r.min_x, r.min_y, r.width(), r.height()}}};
        }
    }
    if (!operation) return;
    // Tried on a copy, so the real layout stays untouched here and only an operation that applies
    // is queued.
    dock::Layout copy = *state.layout;
    if (dock::apply_layout_operation(copy, *operation, state.callbacks.capabilities)) {
        state.operations.push_back(std::move(*operation));
    }
}

}  // namespace ts::ui
