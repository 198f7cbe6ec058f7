/*
 * Turns one frame's key events into changes to a tab's view. view_shortcuts runs the stages in
 * order: find, rotation and zoom, Escape, Home and End, paging, then scrolling; keyboard focus, an
 * open popup or Ctrl can end the run early. Ctrl combinations go through take, which consumes them
 * so that later tests pass over them, while plain keys are only looked at. go_to_typed_page stands
 * apart from the keys but shares jump_recorded with Home and End, so those jumps enter the view
 * history too.
 */
#include "ui/chrome/view_keys.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "base/white_space.hpp"
#include "ui/canvas/find.hpp"
#include "ui/canvas/find_bar.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_requests.hpp"
#include "ui/chrome/zoom_steps.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"

namespace ts::ui {

namespace {

constexpr float kPageKeyMargin = 40.0f;
constexpr float kEdgeTolerance = 1.0f;  // points: a page edge this close counts as in view
constexpr float kPageGridZoomStep = 1.25f;

// A press matches a Ctrl combination when Ctrl (and Shift, when named) is
// held; an extra Shift or Alt does not matter, an extra Super does.
bool matches(const KeyEvent& event, bool shift) {
    if (event.consumed || (event.mods & GLFW_MOD_CONTROL) == 0) return false;
    if ((event.mods & GLFW_MOD_SUPER) != 0) return false;
    return !shift || (event.mods & GLFW_MOD_SHIFT) != 0;
}

// Takes every matching press of the combination out of the frame's input;
// true when there was one.
template <typename KeyTest>
bool take(FrameKeys& keys, bool shift, KeyTest is_key) {
    // Matches are collected first and consumed after the loop, so the event list is not altered
    // while it is being walked.
    std::vector<std::pair<int, int>> presses;
    for (const KeyEvent& event : keys.events()) {
        if (matches(event, shift) && is_key(event.key)) presses.emplace_back(event.key, event.mods);
    }
    for (const auto& [key, mods] : presses) keys.consume(key, mods);
    return !presses.empty();
}

bool take_view_key(FrameKeys& keys, bool shift, ViewKey wanted, KeyCharacter character) {
    return take(keys, shift, [&](int key) { return view_key(key, character) == wanted; });
}

bool take_glfw_key(FrameKeys& keys, bool shift, int wanted) {
    return take(keys, shift, [&](int key) { return key == wanted; });
}

// A plain key read without taking it from the frame's input.
bool pressed(const FrameKeys& keys, int wanted) {
    // Modifiers are not tested, so Ctrl+Right counts as Right as well. The paging code relies on
    // this and looks at Ctrl separately.
    return std::any_of(keys.events().begin(), keys.events().end(),
                       [&](const KeyEvent& e) { return !e.consumed && e.key == wanted; });
}

// How often the key was pressed in this frame: the shell hands a run of
// presses of a scrolling key to one frame, which moves the view by all of
// them at once.
float presses(const FrameKeys& keys, int wanted) {
    return static_cast<float>(
        std::count_if(keys.events().begin(), keys.events().end(),
                      [&](const KeyEvent& e) { return !e.consumed && e.key == wanted; }));
}

void step_pages(ViewState& view, bool forward, float times) {
    for (float i = 0; i < times; ++i) step_page(view, forward);
}

// What the last frame showed of the current page in a single-page layout.
struct PageEdge {
    bool top = false;
    bool bottom = false;
};

// Gives nothing for a two-up layout or when the current page was not on screen in the last frame;
// scrolling_keys then scrolls without changing page.
std::optional<PageEdge> current_page_edge(const ViewState& view) {
    if (view.two_up) return std::nullopt;
    for (const PageScreenRect& shown : view.page_screen_rects) {
        if (shown.page != view.current_page) continue;
        // Both edges can be in view at once. With a visible range of 0 to 800 and a page from -0.5
        // to 790, top holds (-0.5 >= -1) and bottom holds (790 <= 801), so Up and Down both change
        // page.
        return PageEdge{shown.rect.min_y >= view.visible_rect.min_y - kEdgeTolerance,
                        shown.rect.max_y <= view.visible_rect.max_y + kEdgeTolerance};
    }
    return std::nullopt;
}

void find_keys(DocumentTab& tab, FrameKeys& keys) {
    ViewState& view = tab.view;
    if (take_glfw_key(keys, false, GLFW_KEY_F)) open_find_bar(view);
    if (!view.find) return;
    // The Shift form must be tested first: the plain test also accepts a held Shift and would take
    // Ctrl+Shift+G as Ctrl+G.
    if (take_glfw_key(keys, true, GLFW_KEY_G)) {
        find_next(view, tab.caches.page_texts, false);
    } else if (take_glfw_key(keys, false, GLFW_KEY_G)) {
        find_next(view, tab.caches.page_texts, true);
    }
}

void rotate(ViewState& view, std::uint16_t quarter) {
    view.view_rotation = static_cast<std::uint16_t>((view.view_rotation + quarter) % 360);
    settle_at(view, view.current_page);
}

void rotation_and_zoom_keys(DocumentTab& tab, FrameKeys& keys, KeyCharacter character) {
    ViewState& view = tab.view;
    // Tested before the zoom keys, which also match with Shift held: where
    // "+" is the shifted "=" (a US keyboard), Ctrl with "+" rotates.
    if (take_view_key(keys, true, ViewKey::Plus, character) ||
        take_view_key(keys, true, ViewKey::Equals, character))
        rotate(view, 90);
    // 270 degrees clockwise is one quarter turn back: from 90 the sum is 360, which wraps to 0.
    if (take_view_key(keys, true, ViewKey::Minus, character)) rotate(view, 270);

    // take consumes every matching press but reports only whether there was one, so three presses
    // of Ctrl with "+" in one frame zoom by a single step.
    const bool zoom_in = take_view_key(keys, false, ViewKey::Plus, character) ||
                         take_view_key(keys, false, ViewKey::Equals, character);
    const bool zoom_out = take_view_key(keys, false, ViewKey::Minus, character);
    const bool reset = take_view_key(keys, false, ViewKey::Digit0, character);
    // The page grid has its own zoom, changed through a pending value. Each key computes from
    // grid_zoom and not from what is pending, so the last assignment wins: at 1.0, zooming in and
    // out in one frame leaves 0.8 pending.
    if (tab.page_grid) {
        if (zoom_in) tab.grid_zoom_pending = tab.grid_zoom * kPageGridZoomStep;
        if (zoom_out) tab.grid_zoom_pending = tab.grid_zoom / kPageGridZoomStep;
        if (reset) tab.grid_zoom_pending = 1.0f;
    } else {
        if (zoom_in) zoom_step(tab, true);
        if (zoom_out) zoom_step(tab, false);
        if (reset) {
            view.zoom_mode = ZoomMode::FitPage;
            view.scroll_request = ScrollRequest{view.current_page, 0.0f};
        }
    }
    if (take_view_key(keys, false, ViewKey::Digit1, character))
        set_zoom_at(view, 1.0f, zoom_anchor_point(view));
    if (take_view_key(keys, false, ViewKey::Digit2, character)) {
        view.zoom_mode = ZoomMode::FitWidth;
        view.scroll_request = ScrollRequest{view.current_page, 0.0f};
    }
    if (take_view_key(keys, false, ViewKey::LeftBracket, character))
        step_view_history(view, false);
    if (take_view_key(keys, false, ViewKey::RightBracket, character))
        step_view_history(view, true);
}

void escape_key(DocumentTab& tab) {
    ViewState& view = tab.view;
    // One call undoes one layer only: a running tool action first, then the text selection, then
    // the find state. Further Escape presses in later frames reach the next layer.
    if (tool_action_in_progress(tab.page_tools)) {
        cancel_tool_action(tab.page_tools);
    } else if (view.text_selection) {
        view.text_selection.reset();
    } else {
        view.find.reset();
    }
}

void jump_recorded(ViewState& view, std::uint64_t page) {
    // Recorded before the move, while the view still holds the place it is leaving.
    record_history(view, page);
    settle_at(view, page);
}

// Paging keys; false when Ctrl ends the keys of this frame.
bool paging_keys(ViewState& view, const FrameKeys& keys, bool ctrl) {
    // Right changes page in every layout. Page Down does so only when the view is not continuous
    // or Ctrl is held; otherwise it is left for scrolling_keys.
    if (pressed(keys, GLFW_KEY_RIGHT)) {
        step_pages(view, true, presses(keys, GLFW_KEY_RIGHT));
    } else if (pressed(keys, GLFW_KEY_PAGE_DOWN) && (!view.continuous || ctrl)) {
        step_pages(view, true, presses(keys, GLFW_KEY_PAGE_DOWN));
    }
    if (pressed(keys, GLFW_KEY_LEFT)) {
        step_pages(view, false, presses(keys, GLFW_KEY_LEFT));
        if (ctrl) return false;
    } else if (pressed(keys, GLFW_KEY_PAGE_UP)) {
        if (ctrl) {
            step_pages(view, false, presses(keys, GLFW_KEY_PAGE_UP));
            return false;
        }
        if (!view.continuous) step_pages(view, false, presses(keys, GLFW_KEY_PAGE_UP));
    } else if (ctrl) {
        // Reached with Ctrl held and neither Left nor Page Up pressed. Without this stop,
        // Ctrl+Page Down in a continuous view would step a page and then also scroll by a
        // screenful.
        return false;
    }
    return true;
}

void scrolling_keys(ViewState& view, const FrameKeys& keys, float step) {
    std::optional<PageEdge> edge = current_page_edge(view);
    if (pressed(keys, GLFW_KEY_DOWN)) {
        // In a paged view, Down at the bottom edge moves on to the next page. A scroll request
        // already waiting rules this out, because the edge was measured before that jump takes
        // effect.
        if (!view.continuous && !view.scroll_request && edge && edge->bottom) {
            step_page(view, true);
            // The measured edge belongs to the page just left. If it were kept, an Up press in the
            // same frame could trigger a second page change from it.
            edge.reset();
        }
        // All presses of the frame are added together: three at a step of 40 scroll by 120.
        view.pending_scroll_y += step * presses(keys, GLFW_KEY_DOWN);
    }
    if (pressed(keys, GLFW_KEY_UP)) {
        if (!view.continuous && !view.scroll_request && edge && edge->top) {
            const std::uint64_t before = view.current_page;
            step_page(view, false);
            // Going back asks for offset 1 instead of the 0 used for the top of a page, so reading
            // continues from the other end. If the page did not change, no request is made and the
            // view stays where it is.
            if (view.current_page != before)
                view.scroll_request = ScrollRequest{view.current_page, 1.0f};
            edge.reset();
        }
        view.pending_scroll_y -= step * presses(keys, GLFW_KEY_UP);
    }
    // Leaves 40 points of the previous screenful visible: a height of 800 scrolls by 760. The
    // lower bound keeps the step positive in a tiny viewport, where a height of 60 gives 40 and
    // not 20.
    const float page_step = std::max(view.viewport_size.height - kPageKeyMargin, kPageKeyMargin);
    // Only continuous views scroll here, since paging_keys has already turned these keys into page
    // steps for the others. Opposite presses cancel out.
    if (view.continuous)
        view.pending_scroll_y +=
            page_step * (presses(keys, GLFW_KEY_PAGE_DOWN) - presses(keys, GLFW_KEY_PAGE_UP));
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // The size test comes first because std::equal reads as many characters of b as a has. Only A
    // to Z are folded; all other bytes must match exactly.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// "7" or "+7" as a page index (6); none for anything else, 0 and overflow.
std::optional<std::uint64_t> typed_page_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // One leading plus is removed above, so "++7" fails here, as do "7a", "-7" and empty text.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Zero has to be refused before the subtraction below, where it would wrap round to the
    // largest 64-bit value.
    if (error != std::errc{} || end != text.data() + text.size() || number == 0) return std::nullopt;
    return number - 1;
}

}  // namespace

float line_step(std::uint8_t scroll_speed) {
    switch (scroll_speed) {
        case 0:
            return 20.0f;
        case 2:
            return 80.0f;
        default:
            return 40.0f;
    }
}

void view_shortcuts(DocumentTab& tab, FrameKeys& keys, std::uint8_t scroll_speed,
                    KeyCharacter character) {
    // Frames without key events end here, before any ImGui state is read.
    if (keys.events().empty()) return;
    find_keys(tab, keys);
    const ImGuiIO& io = ImGui::GetIO();
    // A text field, or a control the keyboard moved to, holds the keyboard.
    if (io.WantTextInput || keyboard_focus_shown()) return;
    rotation_and_zoom_keys(tab, keys, character);
    // An open menu or list takes the arrow, paging and Home and End keys.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return;

    ViewState& view = tab.view;
    if (pressed(keys, GLFW_KEY_ESCAPE)) escape_key(tab);
    if (pressed(keys, GLFW_KEY_HOME)) jump_recorded(view, 0);
    if (pressed(keys, GLFW_KEY_END)) jump_recorded(view, last_page(view));
    // Ctrl is taken from ImGui's state for the frame, not from the modifiers of the single events.
    if (!paging_keys(view, keys, io.KeyCtrl)) return;
    scrolling_keys(view, keys, line_step(scroll_speed));
}

bool go_to_typed_page(DocumentTab& tab, std::string_view typed,
                      std::span<const std::string> page_labels) {
    ViewState& view = tab.view;
    // The label list may be shorter than the document, so pages past its end have no label.
    const auto label_of = [&](std::uint64_t page) -> std::optional<std::string> {
        if (page < page_labels.size()) return page_labels[page];
        return std::nullopt;
    };
    // Text that still equals the current page's label is accepted without a jump or a history
    // entry. This also keeps the view in place when an earlier page bears the same label. The
    // range test covers a document without pages.
    if (view.current_page < view.page_count &&
        typed == page_label_text(view, label_of(view.current_page)))
        return true;
    const std::string_view text = base::trim_white_space(typed);
    std::optional<std::uint64_t> target;
    // Labels take precedence over numbers, and the first match wins: with labels "i", "ii" and
    // "1", typing "1" goes to the third page. Empty labels are skipped, or blank text would match
    // the first unlabelled page.
    for (std::size_t page = 0; page < page_labels.size() && !target; ++page) {
        if (!page_labels[page].empty() && ascii_equal_ignoring_case(page_labels[page], text))
            target = page;
    }
    if (!target) target = typed_page_index(text);
    // Checked for both ways of finding a target, since a label's index can also lie beyond
    // page_count when there are more labels than pages.
    if (!target || *target >= view.page_count) return false;
    jump_recorded(view, *target);
    return true;
}

}  // namespace ts::ui
