#pragma once
// Keyboard focus across all the interface's controls. ImGui 1.86 tabs only
// between its text fields, and its own keyboard navigation would take the
// arrow keys, Space and Ctrl+Tab from the document view. So every control
// that can take the focus notes itself here as it is drawn, and once the
// frame is drawn Tab and Shift+Tab (in an open menu or list also Down and
// Up) move the focus through them in reading order, area by area (a side
// panel's controls, then the next panel's) and row by row within an area;
// Enter or Space presses the focused control, and Escape or a click puts
// the ring away.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>

namespace ts::ui {

class FrameKeys;

enum class FocusStopKind : std::uint8_t {
    Control,    // pressed by Enter or Space
    TextField,  // typed into: reaching it starts editing (number fields too)
};

// Right after the toolkit's new frame, before anything is drawn: the ring
// the keyboard moved stays on (ImGui 1.86 hides it in each new frame).
void show_keyboard_focus();

// Notes item `id` of the current window, drawn at `rect`, as the next stop
// of this frame's focus order. Disabled items, those under ImGui's NoTabStop
// or NoNav item flag (the page area, a drag grip) and those scrolled out
// beside their window's view are left out; one scrolled out above or below
// a view that scrolls is a stop, and Tab scrolls it in.
void note_focus_stop(ImGuiID id, const ImRect& rect, FocusStopKind kind = FocusStopKind::Control);
// As note_focus_stop, for an item of `window` with the item flags it was
// added under (a widget that went on to open its pop-up is no longer in its
// own window).
void note_focus_stop_in(ImGuiWindow& window, ImGuiID id, const ImRect& rect, ImGuiItemFlags flags,
                        FocusStopKind kind);

// The item `id` noted this frame draws its own focus ring (a circle, square
// corners): the focus order draws none for it. Every other stop the
// keyboard moves to gets the accent ring round its rectangle; ImGui's own
// widgets draw theirs.
void draws_own_focus_ring(ImGuiID id);

// While a prompt is shown, Tab goes round the prompt's own controls: call
// inside its window in every frame it is shown.
void keep_keyboard_focus_in_current_window();

// True while the keyboard moved the focus to `id` (a click leaves the
// toolkit's focus on what it clicked, with no ring).
bool keyboard_focus_on(ImGuiID id);

// True while a control holds the focus the keyboard moved to it: Enter,
// Space and the tool keys are then the control's, not the page's.
bool keyboard_focus_shown();

// True while the toolkit's focus rests on one of the controls, put there by
// the keyboard or by a click (not on the page, which is no stop): Tab then
// goes on through the controls, not a document's form fields.
bool focus_on_a_control();

// This frame's press of `key` (Tab, Enter or Space) is the caller's, as a
// document's form fields take Tab: the focus order leaves it alone.
void claim_focus_key(ImGuiKey key);

// Once a frame, after everything is drawn: Tab, Shift+Tab, Enter, Space and
// Escape presses that nothing else took act on the focus order.
void take_focus_keys(FrameKeys& keys);

}  // namespace ts::ui
