#include "ui/toolkit/keyboard_focus.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

struct FocusStop {
    ImGuiID id = 0;
    ImGuiWindow* window = nullptr;
    ImRect rect;
    ImRect clip;  // what its window showed of it when drawn
    ImGuiNavLayer layer = ImGuiNavLayer_Main;
    FocusStopKind kind = FocusStopKind::Control;
    bool ring = true;  // the focus order draws its ring
};

// This frame's stops in the order drawn, started afresh in each frame (so a
// frame that never takes the keys, a test's, leaves one frame's worth
// behind), and the stop the keyboard moved the toolkit's focus to, kept
// across frames: ImGui hides its own focus highlight in every new frame
// while its keyboard navigation is off.
struct FocusOrder {
    int frame = -1;
    std::vector<FocusStop> stops;
    std::vector<ImGuiID> last_frame;  // the ids of the frame before's stops
    ImGuiWindow* held_in = nullptr;   // the prompt that keeps Tab this frame
    ImVector<ImGuiKey> claimed;
    ImGuiID ring = 0;  // the stop the keyboard moved to, while it is drawn
};

FocusOrder& focus_order(ImGuiContext& g) {
    FocusOrder& order = memory_get_or_insert<FocusOrder>(&g, memory_id("keyboard-focus-order"),
                                                         MemoryLife::Context);
    if (order.frame != g.FrameCount) {
        order.frame = g.FrameCount;
        order.last_frame.clear();
        for (const FocusStop& stop : order.stops) order.last_frame.push_back(stop.id);
        order.stops.clear();
        order.held_in = nullptr;
        order.claimed.clear();
    }
    return order;
}

// The topmost open pop-up (a menu, a combo's list) that has a window.
ImGuiWindow* open_popup(const ImGuiContext& g) {
    for (int i = g.OpenPopupStack.Size - 1; i >= 0; --i)
        if (g.OpenPopupStack[i].Window != nullptr) return g.OpenPopupStack[i].Window;
    return nullptr;
}

// The window Tab stays in: the topmost open pop-up, else a prompt that
// holds the keyboard; none for the whole window.
ImGuiWindow* focus_scope(const ImGuiContext& g, const FocusOrder& order) {
    ImGuiWindow* popup = open_popup(g);
    return popup != nullptr ? popup : order.held_in;
}

// What Tab reads at one level of the window: a stop, or an area (a window
// or a child area inside one) whose stops are read together in its place,
// so side-by-side panels are gone through one after the other.
struct ReadItem {
    const FocusStop* stop = nullptr;
    ImGuiWindow* area = nullptr;
    ImRect rect;
    float left = 0.0f;  // where its shown part begins along its row
    float top = 0.0f;   // where it is placed among the rows
};

// The area a window lies in: its parent for a child area, none for a
// window of its own (a pop-up's opener holds no area of it).
ImGuiWindow* enclosing_area(const ImGuiWindow* window) {
    return (window->Flags & ImGuiWindowFlags_ChildWindow) != 0 ? window->ParentWindow : nullptr;
}

// The area directly inside `area` (none: the whole screen) that holds
// `window`; none when `window` is not inside it.
ImGuiWindow* area_directly_inside(ImGuiWindow* window, const ImGuiWindow* area) {
    while (window != nullptr && enclosing_area(window) != area) window = enclosing_area(window);
    return window;
}

// Items top to bottom, and left to right along a row (items whose middles
// lie within the first one's height), as a row laid out from its right end
// is drawn the other way round. A stop is placed by its middle, so a small
// one beside a tall one shares its row; an area by its top, so a control
// beside a panel's top does not come before the panel.
void sort_into_rows(std::vector<ReadItem>& items) {
    std::ranges::stable_sort(items, {}, &ReadItem::top);
    for (auto row = items.begin(); row != items.end();) {
        const ImRect& first = row->rect;
        const auto end = std::find_if(row, items.end(), [&](const ReadItem& item) {
            const float middle = item.rect.GetCenter().y;
            return middle < first.Min.y || middle > first.Max.y;
        });
        std::stable_sort(row, end, [](const ReadItem& a, const ReadItem& b) { return a.left < b.left; });
        row = end;
    }
}

// Appends the stops of `area` (none: the whole screen) in reading order:
// its own and, in their places, each area inside it with all of its own.
void read_area(const ImGuiWindow* area, const std::vector<const FocusStop*>& stops,
               std::vector<const FocusStop*>& read) {
    std::vector<ReadItem> items;
    for (const FocusStop* stop : stops) {
        if (stop->window == area) {
            // A tab partly scrolled out of the tab strip's list reads where
            // the list begins.
            items.push_back({stop, nullptr, stop->rect,
                             std::max(stop->rect.Min.x, stop->clip.Min.x),
                             stop->rect.GetCenter().y});
            continue;
        }
        ImGuiWindow* inner = area_directly_inside(stop->window, area);
        if (inner == nullptr ||
            std::ranges::any_of(items, [&](const ReadItem& item) { return item.area == inner; }))
            continue;
        const ImRect rect = inner->Rect();
        items.push_back({nullptr, inner, rect, std::max(rect.Min.x, inner->OuterRectClipped.Min.x),
                         rect.Min.y});
    }
    sort_into_rows(items);
    for (const ReadItem& item : items) {
        if (item.stop != nullptr) {
            read.push_back(item.stop);
            continue;
        }
        std::vector<const FocusStop*> inside;
        std::ranges::copy_if(stops, std::back_inserter(inside), [&](const FocusStop* s) {
            return area_directly_inside(s->window, area) == item.area;
        });
        read_area(item.area, inside, read);
    }
}

// The stops Tab goes through: those in scope, in reading order across the
// window's areas.
std::vector<const FocusStop*> stops_in_scope(const ImGuiContext& g, const FocusOrder& order) {
    ImGuiWindow* scope = focus_scope(g, order);
    std::vector<const FocusStop*> in_scope;
    for (const FocusStop& stop : order.stops) {
        if (scope == nullptr || ImGui::IsWindowChildOf(stop.window, scope, true))
            in_scope.push_back(&stop);
    }
    std::vector<const FocusStop*> stops;
    read_area(nullptr, in_scope, stops);
    return stops;
}

// The ring round a stop that draws none of its own, over what the stop's
// window drew, inside what it shows.
void draw_focus_ring(const FocusStop& stop) {
    if (!stop.ring || stop.rect.GetWidth() <= 4.0f || stop.rect.GetHeight() <= 4.0f) return;
    ImDrawList* list = stop.window->DrawList;
    list->PushClipRect(stop.clip.Min, stop.clip.Max);
    ImRect ring = stop.rect;
    ring.Expand(-2.0f);
    list->AddRect(ring.Min, ring.Max, ImGui::GetColorU32(ImGuiCol_NavHighlight),
                  ImGui::GetStyle().FrameRounding, 0, 1.0f);
    list->PopClipRect();
}

void focus_stop(ImGuiContext& g, const FocusStop& stop) {
    // A field being typed in gives up the keyboard to the next stop.
    if (g.ActiveId != 0 && g.ActiveId != stop.id) ImGui::ClearActiveID();
    if (stop.kind == FocusStopKind::TextField) activate_widget(&g, stop.id, true);
    ImGui::SetFocusID(stop.id, stop.window);
    g.NavLayer = stop.layer;
    ImGui::ScrollToRect(stop.window, stop.rect);
}

// Moves the focus one stop on (+1) or back (-1), round the ends; false when
// no stop is in scope, which leaves Tab to the toolkit. Tab goes on from
// where the toolkit's focus is (a clicked control); the arrows in a menu
// from where the keyboard put it, so the first Down takes the first entry.
bool move_focus(ImGuiContext& g, FocusOrder& order, int direction, bool from_ring = false) {
    const std::vector<const FocusStop*> stops = stops_in_scope(g, order);
    if (stops.empty()) return false;
    // Where the keyboard is: the field being typed in, else the focus.
    ImGuiID current = g.ActiveId != 0 ? g.ActiveId : g.NavId;
    if (from_ring && order.ring != current) current = 0;
    const auto at =
        std::ranges::find_if(stops, [&](const FocusStop* s) { return s->id == current; });
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    // From nowhere, Tab starts at the first stop and Shift+Tab at the last.
    const std::ptrdiff_t from = at != stops.end() ? at - stops.begin() : (direction > 0 ? -1 : 0);
    focus_stop(g, *stops[static_cast<std::size_t>((from + direction + count) % count)]);
    order.ring = g.NavId;
    return true;
}

// Takes the presses of `key` without modifiers, a held key's repeats with
// them; true when one was a new press, so a held Space presses a button once.
bool fresh_press(FrameKeys& keys, int key) {
    bool fresh = false;
    keys.consume_all([&](const KeyEvent& event) {
        if (event.key != key || event.mods != 0) return false;
        fresh = fresh || !event.repeat;
        return true;
    });
    return fresh;
}

}  // namespace

void note_focus_stop(ImGuiID id, const ImRect& rect, FocusStopKind kind) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.CurrentWindow == nullptr) return;
    note_focus_stop_in(*g.CurrentWindow, id, rect, g.CurrentItemFlags, kind);
}

void note_focus_stop_in(ImGuiWindow& window, ImGuiID id, const ImRect& rect, ImGuiItemFlags flags,
                        FocusStopKind kind) {
    constexpr ImGuiItemFlags kNoStop =
        ImGuiItemFlags_Disabled | ImGuiItemFlags_NoTabStop | ImGuiItemFlags_NoNav;
    if (id == 0 || (flags & kNoStop) != 0) return;
    // One above or below the view of a window that scrolls down is a stop,
    // and Tab scrolls it in; one beside it (the tab strip's hidden tabs,
    // which its arrows and Ctrl+Tab reach) is not.
    const ImRect& view = window.ClipRect;
    const bool in_view = rect.Overlaps(view);
    const bool scrolled_by =
        window.ScrollMax.y > 0.0f && rect.Max.x > view.Min.x && rect.Min.x < view.Max.x;
    if (!in_view && !scrolled_by) return;
    FocusOrder& order = focus_order(*ImGui::GetCurrentContext());
    if (!order.stops.empty() && order.stops.back().id == id) return;
    order.stops.push_back({id, &window, rect, window.ClipRect, window.DC.NavLayerCurrent, kind});
}

void draws_own_focus_ring(ImGuiID id) {
    FocusOrder& order = focus_order(*ImGui::GetCurrentContext());
    for (auto it = order.stops.rbegin(); it != order.stops.rend(); ++it) {
        if (it->id == id) {
            it->ring = false;
            return;
        }
    }
}

void keep_keyboard_focus_in_current_window() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.CurrentWindow != nullptr) focus_order(g).held_in = g.CurrentWindow;
}

void show_keyboard_focus() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const FocusOrder& order = focus_order(g);
    // ImGui's own widgets draw their ring while the highlight is on.
    g.NavDisableHighlight = order.ring == 0 || order.ring != g.NavId;
}

bool keyboard_focus_on(ImGuiID id) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    return id != 0 && g.NavId == id && focus_order(g).ring == id;
}

bool keyboard_focus_shown() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiID ring = focus_order(g).ring;
    return ring != 0 && g.NavId == ring && g.ActiveId == 0;
}

bool focus_on_a_control() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const FocusOrder& order = focus_order(g);
    const auto is_focus = [&](ImGuiID id) { return id == g.NavId; };
    return g.NavId != 0 &&
           (std::ranges::any_of(order.last_frame, is_focus) ||
            std::ranges::any_of(order.stops, [&](const FocusStop& s) { return is_focus(s.id); }));
}

void claim_focus_key(ImGuiKey key) {
    FocusOrder& order = focus_order(*ImGui::GetCurrentContext());
    if (!order.claimed.contains(key)) order.claimed.push_back(key);
}

void take_focus_keys(FrameKeys& keys) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    FocusOrder& order = focus_order(g);
    // The pointer in use puts the ring away, as the toolkit does for a
    // click on a control (not for one on a window's empty part).
    for (const bool clicked : g.IO.MouseClicked) {
        if (clicked) order.ring = 0;
    }
    // In an open menu or list the arrow keys go through its entries too.
    if (open_popup(g) != nullptr) {
        int step = 0;
        if (keys.consume(GLFW_KEY_DOWN, 0))
            step = 1;
        else if (keys.consume(GLFW_KEY_UP, 0))
            step = -1;
        if (step != 0 && move_focus(g, order, step, true)) return;
    }
    if (!order.claimed.contains(ImGuiKey_Tab)) {
        int direction = 0;
        if (keys.consume(GLFW_KEY_TAB, 0))
            direction = 1;
        else if (keys.consume(GLFW_KEY_TAB, GLFW_MOD_SHIFT))
            direction = -1;
        if (direction != 0 && move_focus(g, order, direction)) {
            // The toolkit's own Tab (between its text fields) would move the
            // focus again in the next frame.
            const bool own_tabbing = (g.NavMoveFlags & ImGuiNavMoveFlags_Tabbing) != 0 &&
                                     (g.NavMoveFlags & ImGuiNavMoveFlags_FocusApi) == 0;
            if (g.NavMoveSubmitted && own_tabbing) ImGui::NavMoveRequestCancel();
            return;
        }
    }
    if (order.ring == 0) return;
    const auto focused =
        std::ranges::find_if(order.stops, [&](const FocusStop& s) { return s.id == order.ring; });
    // A control no longer drawn (the dialog went on to its next page), or
    // focus moved by other means, leaves no ring behind.
    if (focused == order.stops.end() || g.NavId != order.ring) {
        order.ring = 0;
        return;
    }
    if (g.ActiveId != 0) return;  // typed in: the keys are the field's
    draw_focus_ring(*focused);
    const bool enter = !order.claimed.contains(ImGuiKey_Enter) &&
                       (fresh_press(keys, GLFW_KEY_ENTER) || fresh_press(keys, GLFW_KEY_KP_ENTER));
    const bool space = !order.claimed.contains(ImGuiKey_Space) && fresh_press(keys, GLFW_KEY_SPACE);
    if (focused->kind == FocusStopKind::Control && (enter || space)) {
        ImGui::ActivateItem(order.ring);
        return;
    }
    if (keys.consume(GLFW_KEY_ESCAPE, 0)) order.ring = 0;
}

}  // namespace ts::ui
