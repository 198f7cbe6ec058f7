/*
 * Lays the strip out from left to right with a running x position, then lets the caller draw the
 * right end. Tab widths are measured first, plan_tab_row turns them into a width cap and a
 * decision on arrows, and tab_list draws the tabs in a child window that scrolls sideways. Scroll
 * state lives in the toolkit's memory between frames: the arrows act on the offset measured in the
 * previous frame, and an arrow click or a drag near an edge leaves a target that the next frame
 * applies. tab_strip_body is the entry point and must run inside the strip's window.
 */
#include "ui/chrome/tab_strip.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

#include "engine/session_queries.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/chrome_state.hpp"
#include "ui/chrome/tab_button.hpp"
#include "ui/chrome/tab_layout.hpp"
#include "ui/chrome/tab_row.hpp"
#include "ui/chrome/window_frame.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr FontId kMediumFont{13.0f, FontFamily::Medium};
// Points scrolled for one unit of wheel movement.
constexpr float kWheelStep = 40.0f;

// The scroll position as last measured by tab_list. A max_offset of 0 means there is nothing to
// scroll.
struct TabScroll {
    float offset = 0.0f;
    float max_offset = 0.0f;
};

// Memory keys of one strip. The entry under `to` exists only from a scroll request until the next
// drawn list takes it.
struct StripIds {
    ImGuiID strip;
    ImGuiID scroll;
    ImGuiID to;
    ImGuiID selection;
};

// The keys derive from the strip's id alone, so the same strip finds its entries again each frame.
StripIds strip_ids(ImGuiID strip) {
    const ImGuiID scroll = memory_id("tab_scroll", strip);
    return {strip, scroll, memory_id("to", scroll), memory_id("active_tab", strip)};
}

// Places the next item of `height` at `x`, centred on the row.
void place(float x, float centre_y, float height) {
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - height * 0.5f));
}

TabSelection current_selection(const Documents& documents) {
    TabSelection now;
    now.tab_count = documents.tabs.size();
    // An index past the end counts as no active document, so a stale active_tab is never used to
    // read the list.
    if (documents.active_tab && *documents.active_tab < documents.tabs.size()) {
        now.document_active = true;
        now.document_id = documents.tabs[*documents.active_tab].document_id;
    }
    now.combine_active =
        !now.document_active && documents.combine_tab_open && documents.combine_tab_selected;
    return now;
}

// Call this once a frame: it replaces the stored selection, so a second call would compare the
// selection with itself and lose the change. The flag is worked out before the insert for the same
// reason. On the first frame nothing is stored and the comparison gets no previous selection.
bool take_bring_into_view(ImGuiContext* context, const StripIds& ids, const Documents& documents) {
    const TabSelection now = current_selection(documents);
    const TabSelection* stored = memory_get<TabSelection>(context, ids.selection);
    const bool flag =
        bring_active_into_view(stored ? std::optional<TabSelection>(*stored) : std::nullopt, now);
    memory_insert(context, ids.selection, now, MemoryLife::Context);
    return flag;
}

// The horizontal scroll area of the document tabs; its right edge.
float tab_list(Documents& documents, CombineState& combine, const TabActionRun& run_action,
               ShellContext& context, const ThemePalette& palette, const StripIds& ids, float room,
               float content_width, float height, const TabRowInput& input) {
    ImGuiContext* g = context.imgui();
    const float left = ImGui::GetCursorScreenPos().x;
    const float width = std::min(room, content_width);
    // The toolkit would take a zero width as "all that is left".
    if (!(width >= 1.0f)) {
        // Zeros replace the last measurement, so the arrows do not act on the offset of a list
        // that is no longer drawn. The negated test also brings a NaN width here.
        memory_insert(g, ids.scroll, TabScroll{}, MemoryLife::Context);
        return left;
    }
    // The target must be set before BeginChild, and the -1 leaves vertical scrolling as it is.
    // Erasing the entry makes it work once; left in place, it would pin the list there and defeat
    // the wheel.
    if (float* to = memory_get<float>(g, ids.to)) {
        ImGui::SetNextWindowScroll(ImVec2(*to, -1.0f));
        context_memory(g).values.erase(ids.to);
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::BeginChild("document_tabs", ImVec2(width, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    // Popped right after BeginChild, so windows opened from inside the list, such as context
    // menus, keep the normal padding.
    ImGui::PopStyleVar();
    // Either wheel direction scrolls the tabs.
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui's own wheel handling is switched off for this child. Wheel up is positive and moves
    // left: from offset 100, one unit down gives 100 + 40 = 140.
    if (ImGui::IsWindowHovered() && (io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f)) {
        ImGui::SetScrollX(ImGui::GetScrollX() - (io.MouseWheel + io.MouseWheelH) * kWheelStep);
    }
    const std::optional<float> drag_pointer =
        document_tab_list(documents, combine, palette, input, run_action);
    // These calls read the current window, so they must come before EndChild. A SetScrollX made
    // above takes effect in the next frame, so this is the offset the tabs were drawn with.
    const float offset = ImGui::GetScrollX();
    const float max_offset = std::max(0.0f, ImGui::GetScrollMaxX());
    const ImRect visible = ImGui::GetCurrentWindow()->InnerRect;
    ImGui::EndChild();
    memory_insert(g, ids.scroll, TabScroll{offset, max_offset}, MemoryLife::Context);

    if (drag_pointer && max_offset > 0.0f) {
        const float step = drag_scroll_step(*drag_pointer, visible.Min.x, visible.Max.x);
        if (step != 0.0f) {
            // Clamped to the scrollable range: offset 90 with a step of 20 and a maximum of 100
            // gives 100. The repaint keeps the list moving while the pointer is held still at the
            // edge.
            memory_insert(g, ids.to, std::clamp(offset + step, 0.0f, max_offset));
            context.request_repaint();
        }
    }
    return left + width;
}

// Home has no flag of its own: it is shown when neither a document nor the Combine files tab is. A
// click must therefore clear both, and the Combine files tab stays open but unselected.
void home_tab(Documents& documents) {
    const bool selected =
        !documents.active_tab && !(documents.combine_tab_open && documents.combine_tab_selected);
    if (icon_button("house", kStripIconSize, selected, tr("Home")).clicked) {
        documents.active_tab.reset();
        documents.combine_tab_selected = false;
    }
}

void open_button(const std::function<void()>& open) {
    const Response r = icon_text_button("plus", tr("Open"), kStripTextButtonHeight);
    if (r.hovered) {
        hover_tooltip(
            label_with_shortcut(ImGui::GetCurrentContext(), tr("Open a PDF ({key})"), "file.open"));
    }
    if (r.clicked) open();
}

void tab_strip_content(Documents& documents, CombineState& combine, ShellContext& context,
                       const ThemePalette& palette, const WindowControls& buttons,
                       const StripIds& ids, const TabStripCalls& calls) {
    ImGuiContext* g = context.imgui();
    const ImRect row = ImGui::GetCurrentWindow()->WorkRect;
    const float centre_y = row.GetCenter().y;
    float x = row.Min.x;

    if (!buttons.leading.empty()) {
        place(x, centre_y, kWindowButtonSize);
        // Overrides the spacing that tab_strip_body pushed, so it does not come between the window
        // buttons.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
        ImGui::BeginGroup();
        window_buttons(context, buttons.leading);
        ImGui::EndGroup();
        ImGui::PopStyleVar();
        x += window_buttons_width(buttons.leading.size()) + kWindowButtonGap + kTabSpacing;
    }
    place(x, centre_y, kStripIconSize);
    home_tab(documents);
    x += kStripIconSize + kTabSpacing;

    std::vector<float> widths;
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        // A tab whose document is gone has no title and is skipped, so `widths` can be shorter
        // than the tab list.
        if (auto title = tab_title(documents, i)) widths.push_back(tab_width(*title));
    }
    if (documents.combine_tab_open) widths.push_back(tab_width(tr("Combine files")));
    // What the Home tab, the right-end group and the Open button leave over. In a narrow window
    // the difference goes negative and is taken as 0.
    const float room = std::max(
        0.0f, row.Max.x - x - reserved_right_width(buttons.trailing.size()) - open_button_width());
    const TabRowPlan plan = plan_tab_row(widths, room);

    const TabScroll* stored = memory_get<TabScroll>(g, ids.scroll);
    // Copied by value because tab_list stores a new measurement under the same key before the
    // right arrow is drawn. Both arrows thus judge by the same offset.
    const TabScroll scroll = stored ? *stored : TabScroll{};
    std::optional<float> target;
    if (plan.arrows) {
        place(x, centre_y, kScrollArrowSize);
        // Half a point of slack keeps a rounding remainder from leaving an arrow enabled at the
        // end of its range.
        if (tab_scroll_arrow("chevron-left", scroll.offset > 0.5f, tr("Scroll tabs left"))) {
            target = std::max(0.0f, scroll.offset - kScrollStep);
        }
        x += kScrollArrowSize + kTabSpacing;
    }

    TabRowInput input;
    input.max_tab_width = plan.max_tab_width;
    input.scroll_into_view = take_bring_into_view(g, ids, documents);
    // Capped widths plus the gaps between them. With gaps of 4, widths of 100, 200 and 300 capped
    // at 180 give 100 + 180 + 180 + 8 = 468. The empty case is separate because size() - 1 would
    // wrap around.
    float content = widths.empty() ? 0.0f : static_cast<float>(widths.size() - 1) * kTabSpacing;
    for (const float w : widths)
        content += plan.max_tab_width ? std::min(w, *plan.max_tab_width) : w;
    ImGui::SetCursorScreenPos(ImVec2(x, row.Min.y));
    // The returned right edge can lie short of the planned room, which keeps the Open button next
    // to the last tab when there are few.
    x = tab_list(documents, combine, calls.tab_action, context, palette, ids, plan.room, content,
                 row.GetHeight(), input) +
        kTabSpacing;

    if (plan.arrows) {
        place(x, centre_y, kScrollArrowSize);
        if (tab_scroll_arrow("chevron-right", scroll.offset < scroll.max_offset - 0.5f,
                             tr("Scroll tabs right"))) {
            target = std::min(scroll.max_offset, scroll.offset + kScrollStep);
        }
        x += kScrollArrowSize + kTabSpacing;
    }
    // The list is already drawn, so the target waits for the next frame, and the repaint makes
    // sure that frame comes.
    if (target) {
        memory_insert(g, ids.to, *target);
        context.request_repaint();
    }

    place(x + kTabSpacing, centre_y, kStripTextButtonHeight);
    open_button(calls.open);

    calls.right_group(buttons.trailing, row.Max.x, centre_y);
}

}  // namespace

// A sum of fixed sizes, not a measurement of what right_group draws. If that group grows, this
// must grow too, or the tabs run into it.
float reserved_right_width(std::size_t trailing_buttons) {
    const float window =
        trailing_buttons == 0 ? 0.0f : window_buttons_width(trailing_buttons) + 10.0f;
    return 2 * kStripIconSize + text_width("Discord", kMediumFont) + 50.0f + window;
}

float open_button_width() { return text_width(tr("Open"), kMediumFont) + 38.0f + 12.0f; }

void tab_strip_body(Documents& documents, CombineState& combine, const Chrome& chrome,
                    ShellContext& context, const ThemePalette& palette,
                    const TabStripCalls& calls) {
    const StripIds ids = strip_ids(ImGui::GetID("tab_strip"));
    title_bar_interaction(context, ids.strip);
    WindowControls buttons;
    // Without controls, with the system's title bar or in fullscreen, both button lists stay empty
    // and no room is kept for them.
    if (chrome.window_controls && !chrome.system_title_bar && !window_fullscreen(context)) {
        buttons = *chrome.window_controls;
    }
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kTabSpacing, kTabSpacing));
    tab_strip_content(documents, combine, context, palette, buttons, ids, calls);
    ImGui::PopStyleVar();
}

std::optional<std::string> tab_title(const Documents& documents, std::size_t tab_index) {
    const engine::Session* session = tab_session(documents, tab_index);
    if (!session) return std::nullopt;
    std::string name = engine::document_title(*session);
    const std::optional<TabSnapshot>& snapshot = documents.tabs[tab_index].snapshot;
    // The snapshot's own file name already says which state it shows.
    if (!snapshot || name == session->file_name) return name;
    // Revision 2 of a document titled "a.pdf" reads "a.pdf (revision 2)".
    return snapshot->revision ? fmt::format("{} (revision {})", name, snapshot->number)
                              : fmt::format("{} (signed version)", name);
}

float tab_width(std::string_view title) {
    const std::string elided = elide_tab_title(title);
    // Must outlive the measurement, since the reordered text may point into it. The width is that
    // of the shortened title, so very long titles do not widen the tab without limit.
    std::string storage;
    return text_width(visual_order(elided, storage), {kTabTitleSize, FontFamily::Proportional}) +
           kTabExtraWidth;
}

bool tab_scroll_arrow(std::string_view icon, bool enabled, std::string_view tooltip) {
    return tool_button(enabled, icon, tooltip).clicked;
}

}  // namespace ts::ui
