// ImGui's own widgets in the widget tree. The interface draws check boxes,
// text fields, radio buttons, combo boxes, sliders, menus, list items and
// plain buttons with ImGui's calls in many places; the link step (ld's
// --wrap, the list in ui/CMakeLists.txt) sends every such call here, where
// the real widget runs and its id, rectangle and flags are read from
// ImGui's last-item data. While recording is off, only the keyboard's focus
// order is told of the widget.
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>
#include <utility>

#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

// ImGui's functions (__real_) and the recording ones in their place
// (__wrap_), under ImGui's symbol names.
extern "C" {
// These names are ImGui's C++ symbols with a prefix: _ZN5ImGui8CheckboxEPKcPb is
// ImGui::Checkbox(const char*, bool*). With --wrap, the linker binds a call to that symbol to the
// __wrap_ function and a call to the __real_ name to ImGui's own. A C name carries no parameter
// types, so nothing checks these declarations against ImGui's. When a signature changes there, its
// mangled name changes too, and both declarations, the definition and the link list must follow.
bool __real__ZN5ImGui8CheckboxEPKcPb(const char* label, bool* v);
// Overloads differ only in the parameter codes at the end: PKcb is a label and a bool, PKcPii a
// label, an int pointer and an int.
bool __real__ZN5ImGui11RadioButtonEPKcb(const char* label, bool active);
bool __real__ZN5ImGui11RadioButtonEPKcPii(const char* label, int* v, int v_button);
// The m after Pc is unsigned long, which is what std::size_t is on 64-bit Linux. Where size_t is
// another type, ImGui's symbol has another name.
bool __real__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, char* buf, std::size_t size, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data);
// S1_ repeats a type named earlier in the symbol, here the const char* of the label.
bool __real__ZN5ImGui17InputTextWithHintEPKcS1_PcmiPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, const char* hint, char* buf, std::size_t size, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data);
bool __real__ZN5ImGui18InputTextMultilineEPKcPcmRK6ImVec2iPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, char* buf, std::size_t size, const ImVec2& box, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data);
bool __real__ZN5ImGui10BeginComboEPKcS1_i(const char* label, const char* preview,
                                          ImGuiComboFlags flags);
bool __real__ZN5ImGui10SelectableEPKcbiRK6ImVec2(const char* label, bool selected,
                                                 ImGuiSelectableFlags flags, const ImVec2& size);
bool __real__ZN5ImGui10SelectableEPKcPbiRK6ImVec2(const char* label, bool* selected,
                                                  ImGuiSelectableFlags flags, const ImVec2& size);
bool __real__ZN5ImGui11SliderFloatEPKcPfffS1_i(const char* label, float* v, float min, float max,
                                               const char* format, ImGuiSliderFlags flags);
bool __real__ZN5ImGui9SliderIntEPKcPiiiS1_i(const char* label, int* v, int min, int max,
                                            const char* format, ImGuiSliderFlags flags);
bool __real__ZN5ImGui9DragFloatEPKcPffffS1_i(const char* label, float* v, float speed, float min,
                                             float max, const char* format, ImGuiSliderFlags flags);
bool __real__ZN5ImGui7DragIntEPKcPifiiS1_i(const char* label, int* v, float speed, int min, int max,
                                           const char* format, ImGuiSliderFlags flags);
// ImGui's data type and flag parameters are typedefs of int, so they appear as a plain i in the
// symbol.
bool __real__ZN5ImGui10DragScalarEPKciPvfPKvS4_S1_i(const char* label, ImGuiDataType type,
                                                    void* data, float speed, const void* min,
                                                    const void* max, const char* format,
                                                    ImGuiSliderFlags flags);
bool __real__ZN5ImGui12SliderScalarEPKciPvPKvS4_S1_i(const char* label, ImGuiDataType type,
                                                     void* data, const void* min, const void* max,
                                                     const char* format, ImGuiSliderFlags flags);
bool __real__ZN5ImGui8MenuItemEPKcS1_bb(const char* label, const char* shortcut, bool selected,
                                        bool enabled);
bool __real__ZN5ImGui8MenuItemEPKcS1_Pbb(const char* label, const char* shortcut, bool* selected,
                                         bool enabled);
bool __real__ZN5ImGui9BeginMenuEPKcb(const char* label, bool enabled);
bool __real__ZN5ImGui6ButtonEPKcRK6ImVec2(const char* label, const ImVec2& size);
bool __real__ZN5ImGui15InvisibleButtonEPKcRK6ImVec2i(const char* label, const ImVec2& size,
                                                     ImGuiButtonFlags flags);
bool __real__ZN5ImGui11SmallButtonEPKc(const char* label);

// Declared inside extern "C" first so that the definitions further down, which stand outside the
// block, keep C linkage. Without these declarations the compiler would mangle the definitions as
// members of ts::ui, and the linker would find no __wrap_ symbol. No default arguments are needed:
// callers compile against imgui.h, which fills them in at the call.
bool __wrap__ZN5ImGui8CheckboxEPKcPb(const char* label, bool* v);
bool __wrap__ZN5ImGui11RadioButtonEPKcb(const char* label, bool active);
bool __wrap__ZN5ImGui11RadioButtonEPKcPii(const char* label, int* v, int v_button);
bool __wrap__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, char* buf, std::size_t size, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data);
bool __wrap__ZN5ImGui17InputTextWithHintEPKcS1_PcmiPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, const char* hint, char* buf, std::size_t size, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data);
bool __wrap__ZN5ImGui18InputTextMultilineEPKcPcmRK6ImVec2iPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, char* buf, std::size_t size, const ImVec2& box, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data);
bool __wrap__ZN5ImGui10BeginComboEPKcS1_i(const char* label, const char* preview,
                                          ImGuiComboFlags flags);
bool __wrap__ZN5ImGui10SelectableEPKcbiRK6ImVec2(const char* label, bool selected,
                                                 ImGuiSelectableFlags flags, const ImVec2& size);
bool __wrap__ZN5ImGui10SelectableEPKcPbiRK6ImVec2(const char* label, bool* selected,
                                                  ImGuiSelectableFlags flags, const ImVec2& size);
bool __wrap__ZN5ImGui11SliderFloatEPKcPfffS1_i(const char* label, float* v, float min, float max,
                                               const char* format, ImGuiSliderFlags flags);
bool __wrap__ZN5ImGui9SliderIntEPKcPiiiS1_i(const char* label, int* v, int min, int max,
                                            const char* format, ImGuiSliderFlags flags);
bool __wrap__ZN5ImGui9DragFloatEPKcPffffS1_i(const char* label, float* v, float speed, float min,
                                             float max, const char* format, ImGuiSliderFlags flags);
bool __wrap__ZN5ImGui7DragIntEPKcPifiiS1_i(const char* label, int* v, float speed, int min, int max,
                                           const char* format, ImGuiSliderFlags flags);
bool __wrap__ZN5ImGui10DragScalarEPKciPvfPKvS4_S1_i(const char* label, ImGuiDataType type,
                                                    void* data, float speed, const void* min,
                                                    const void* max, const char* format,
                                                    ImGuiSliderFlags flags);
bool __wrap__ZN5ImGui12SliderScalarEPKciPvPKvS4_S1_i(const char* label, ImGuiDataType type,
                                                     void* data, const void* min, const void* max,
                                                     const char* format, ImGuiSliderFlags flags);
bool __wrap__ZN5ImGui8MenuItemEPKcS1_bb(const char* label, const char* shortcut, bool selected,
                                        bool enabled);
bool __wrap__ZN5ImGui8MenuItemEPKcS1_Pbb(const char* label, const char* shortcut, bool* selected,
                                         bool enabled);
bool __wrap__ZN5ImGui9BeginMenuEPKcb(const char* label, bool enabled);
bool __wrap__ZN5ImGui6ButtonEPKcRK6ImVec2(const char* label, const ImVec2& size);
bool __wrap__ZN5ImGui15InvisibleButtonEPKcRK6ImVec2i(const char* label, const ImVec2& size,
                                                     ImGuiButtonFlags flags);
bool __wrap__ZN5ImGui11SmallButtonEPKc(const char* label);
}

namespace {

// The caller's window and its last item before the widget ran; no window
// while the window skips its items this frame.
struct RawItemStart {
    // A null window also tells the later steps that there is nothing to note or record.
    ImGuiWindow* window = nullptr;
    ImGuiID last_id = 0;
    bool recording = false;
};

// Has to run before the real widget, which overwrites the last-item data and, for an open combo
// box or menu, changes the current window as well.
RawItemStart raw_item_start() {
    ImGuiContext* g = ImGui::GetCurrentContext();
    // While a window skips its items, ImGui's widgets return before adding one, and the last-item
    // data would still describe an earlier widget.
    if (g == nullptr || g->CurrentWindow == nullptr || g->CurrentWindow->SkipItems) return {};
    return {g->CurrentWindow, g->LastItemData.ID, widget_recording(g)};
}

// The item the widget added: the last item, or, when the widget went on to
// open its popup (an open combo box or menu), the last item the popup's
// window saved of its parent. None when the widget added nothing new.
const ImGuiLastItemData* raw_item_added(const RawItemStart& start) {
    // Callers rely on this: an item that isn't null implies that start.window isn't null either.
    if (start.window == nullptr) return nullptr;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiLastItemData* item = &g.LastItemData;
    // An open combo box has begun its popup by now, so the current window is the popup and the
    // last-item data no longer describes the box. ImGui saved the box's data on the window stack
    // when the popup began.
    if (g.CurrentWindow != start.window && !g.CurrentWindowStack.empty())
        item = &g.CurrentWindowStack.back().ParentLastItemDataBackup;
    // An id of 0 belongs to an item that can't be interacted with, such as plain text. An
    // unchanged id means the widget returned early and the data is still that of the item before
    // it. The pointer returned leads into ImGui's context, so it has to be used before the next
    // item is added.
    if (item->ID == 0 || item->ID == start.last_id) return nullptr;
    return item;
}

// Tells the focus order first and the widget tree second. The id is passed apart from the item
// because a multi-line field's item doesn't carry the field's id. start.window must not be null
// when item isn't.
void record_raw_item(const ImGuiLastItemData* item, const RawItemStart& start, ImGuiID id,
                     WidgetRole role, const char* label, WidgetFacts facts) {
    if (item == nullptr) return;
    // ImGui stores the flags in force when the item was added, so a BeginDisabled around the
    // caller's code is seen here too.
    const bool disabled = (item->InFlags & ImGuiItemFlags_Disabled) != 0;
    // Fields and number boxes are typed into once the keyboard reaches them.
    const bool typed = role == WidgetRole::TextInput || role == WidgetRole::Slider;
    // Stands before the recording test because the Tab order has to be complete with recording off
    // as well.
    note_focus_stop_in(*start.window, id, item->Rect, item->InFlags,
                       typed ? FocusStopKind::TextField : FocusStopKind::Control);
    // ImGui draws its widgets' own highlight.
    draws_own_focus_ring(id);
    // The tree lists what the window shows (an item outside it takes no
    // click); Tab goes to the others too and scrolls them into view.
    if (!start.recording || !item->Rect.Overlaps(start.window->ClipRect)) return;
    // The label goes on as the caller wrote it, including any ## part; a null one becomes empty
    // because a string can't be built from a null pointer.
    record_widget_in(*start.window, id, item->Rect, disabled, role, label != nullptr ? label : "",
                     std::move(facts));
}

// The form for widgets whose own item carries their id. Plain buttons leave the facts empty.
void record_raw_item(const RawItemStart& start, WidgetRole role, const char* label,
                     WidgetFacts facts = {}) {
    const ImGuiLastItemData* item = raw_item_added(start);
    if (item != nullptr) record_raw_item(item, start, item->ID, role, label, std::move(facts));
}

// A field's text, except a password's.
std::optional<std::string> raw_field_value(const char* buf, ImGuiInputTextFlags flags) {
    // A password's text must not get into the tree, so the value is left unset. An empty ordinary
    // field gives an empty string instead, which keeps the two cases apart.
    if ((flags & ImGuiInputTextFlags_Password) != 0 || buf == nullptr) return std::nullopt;
    return std::string(buf);
}

// Here an empty text counts as none, unlike in raw_field_value: a combo box without a preview has
// no value to report.
std::optional<std::string> raw_optional_text(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::string(text);
}

// Both texts are taken by value and moved on; one that is unset stays unset in the facts.
WidgetFacts raw_valued(std::optional<std::string> value,
                       std::optional<std::string> description = std::nullopt) {
    WidgetFacts facts;
    facts.value = std::move(value);
    facts.description = std::move(description);
    return facts;
}

// A number field's value as it shows it.
WidgetFacts raw_number_facts(ImGuiDataType type, const void* data, const char* format) {
    // ImGui cuts a longer text to fit the buffer and ends it with a null. The type decides how
    // data is read, so it must match what data points to: a float of 2.5 with the format "%.2f"
    // gives "2.50".
    char text[64] = {};
    ImGui::DataTypeFormatString(text, sizeof text, type, data, format != nullptr ? format : "%g");
    return raw_valued(std::string(text));
}

// Used by both kinds of menu item and by submenus, which pass no shortcut and so get no
// description.
WidgetFacts raw_menu_facts(const char* shortcut, bool enabled) {
    WidgetFacts facts;
    facts.description = raw_optional_text(shortcut);
    facts.disabled = !enabled;
    return facts;
}

}  // namespace

// The pattern the recording functions here follow: note the state before, run the real widget,
// record what it added, and hand its result back unchanged so callers notice no difference. The
// value is read after the call, so a click shows at once: with *v false, the real check box sets
// it to true and the tree gets the ticked state in the same frame.
bool __wrap__ZN5ImGui8CheckboxEPKcPb(const char* label, bool* v) {
    const RawItemStart start = raw_item_start();
    const bool changed = __real__ZN5ImGui8CheckboxEPKcPb(label, v);
    record_raw_item(start, WidgetRole::CheckBox, label, toggled_facts(*v));
    return changed;
}

// active is the caller's copy, so a press isn't visible in it. The tree shows the new state once
// the caller passes it, usually in the next frame.
bool __wrap__ZN5ImGui11RadioButtonEPKcb(const char* label, bool active) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui11RadioButtonEPKcb(label, active);
    record_raw_item(start, WidgetRole::RadioButton, label, toggled_facts(active));
    return pressed;
}

// A press writes v_button into *v, so the comparison has to come after the call. With *v at 0,
// pressing the button for 2 makes *v 2, and this button is recorded as on. The button for 0, if
// drawn earlier in the frame, was already recorded as on and changes a frame later.
bool __wrap__ZN5ImGui11RadioButtonEPKcPii(const char* label, int* v, int v_button) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui11RadioButtonEPKcPii(label, v, v_button);
    record_raw_item(start, WidgetRole::RadioButton, label, toggled_facts(*v == v_button));
    return pressed;
}

bool __wrap__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, char* buf, std::size_t size, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data) {
    const RawItemStart start = raw_item_start();
    const bool changed = __real__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(
        label, buf, size, flags, callback, user_data);
    // The buffer is read after the real field ran, so it includes the edits ImGui wrote into it
    // during this call.
    record_raw_item(start, WidgetRole::TextInput, label, raw_valued(raw_field_value(buf, flags)));
    return changed;
}

bool __wrap__ZN5ImGui17InputTextWithHintEPKcS1_PcmiPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, const char* hint, char* buf, std::size_t size, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data) {
    // The hint is recorded as the description whether or not the field holds text, although ImGui
    // draws it only in an empty one.
    const RawItemStart start = raw_item_start();
    const bool changed =
        __real__ZN5ImGui17InputTextWithHintEPKcS1_PcmiPFiP26ImGuiInputTextCallbackDataEPv(
            label, hint, buf, size, flags, callback, user_data);
    // The hint stands in for the label most such fields hide.
    record_raw_item(start, WidgetRole::TextInput, label,
                    raw_valued(raw_field_value(buf, flags), raw_optional_text(hint)));
    return changed;
}

bool __wrap__ZN5ImGui18InputTextMultilineEPKcPcmRK6ImVec2iPFiP26ImGuiInputTextCallbackDataEPv(
    const char* label, char* buf, std::size_t size, const ImVec2& box, ImGuiInputTextFlags flags,
    ImGuiInputTextCallback callback, void* user_data) {
    const RawItemStart start = raw_item_start();
    // Works out the same id as the real field does, since both hash the label with the window's
    // current id stack. The 0 is never used: without a window nothing is recorded below.
    const ImGuiID id = start.window != nullptr ? start.window->GetID(label) : 0;
    const bool changed =
        __real__ZN5ImGui18InputTextMultilineEPKcPcmRK6ImVec2iPFiP26ImGuiInputTextCallbackDataEPv(
            label, buf, size, box, flags, callback, user_data);
    // The box ends as a group, whose last item carries no id: the field's id
    // is its label's, the group's rectangle the field's.
    if (start.window != nullptr) {
        // Reads the last item directly, because raw_item_added takes an item without an id for
        // nothing added. The window test that function makes is therefore made here.
        const ImGuiLastItemData& item = ImGui::GetCurrentContext()->LastItemData;
        if (item.Rect.Overlaps(start.window->ClipRect))
            record_raw_item(&item, start, id, WidgetRole::TextInput, label,
                            raw_valued(raw_field_value(buf, flags)));
    }
    return changed;
}

// When this returns true, the popup is the current window and the caller must still end it with
// EndCombo. Recording leaves ImGui's window stack alone, so that pairing holds. The preview, the
// text shown in the closed box, serves as the value.
bool __wrap__ZN5ImGui10BeginComboEPKcS1_i(const char* label, const char* preview,
                                          ImGuiComboFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool open = __real__ZN5ImGui10BeginComboEPKcS1_i(label, preview, flags);
    record_raw_item(start, WidgetRole::ComboBox, label, raw_valued(raw_optional_text(preview)));
    return open;
}

bool __wrap__ZN5ImGui10SelectableEPKcbiRK6ImVec2(const char* label, bool selected,
                                                 ImGuiSelectableFlags flags, const ImVec2& size) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui10SelectableEPKcbiRK6ImVec2(label, selected, flags, size);
    // Records the selection the caller passed in; a press changes nothing here, and the caller
    // acts on the returned result.
    record_raw_item(start, WidgetRole::ListItem, label, selected_facts(selected));
    return pressed;
}

bool __wrap__ZN5ImGui10SelectableEPKcPbiRK6ImVec2(const char* label, bool* selected,
                                                  ImGuiSelectableFlags flags, const ImVec2& size) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui10SelectableEPKcPbiRK6ImVec2(label, selected, flags, size);
    // In this overload ImGui flips *selected on a press, so reading it after the call records the
    // new state. The pointer must not be null, as ImGui reads it too.
    record_raw_item(start, WidgetRole::ListItem, label, selected_facts(*selected));
    return pressed;
}

bool __wrap__ZN5ImGui11SliderFloatEPKcPfffS1_i(const char* label, float* v, float min, float max,
                                               const char* format, ImGuiSliderFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool changed =
        __real__ZN5ImGui11SliderFloatEPKcPfffS1_i(label, v, min, max, format, flags);
    // Records the number itself, not the text drawn on the slider: with the format "%.1f", a value
    // of 0.25 is drawn rounded but recorded as 0.25.
    record_raw_item(start, WidgetRole::Slider, label, raw_valued(fmt::format("{}", *v)));
    return changed;
}

bool __wrap__ZN5ImGui9SliderIntEPKcPiiiS1_i(const char* label, int* v, int min, int max,
                                            const char* format, ImGuiSliderFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool changed = __real__ZN5ImGui9SliderIntEPKcPiiiS1_i(label, v, min, max, format, flags);
    // The format is left out here too: with "%d px", a value of 42 is recorded as 42.
    record_raw_item(start, WidgetRole::Slider, label, raw_valued(fmt::format("{}", *v)));
    return changed;
}

bool __wrap__ZN5ImGui9DragFloatEPKcPffffS1_i(const char* label, float* v, float speed, float min,
                                             float max, const char* format,
                                             ImGuiSliderFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool changed =
        __real__ZN5ImGui9DragFloatEPKcPffffS1_i(label, v, speed, min, max, format, flags);
    // Drag boxes share the slider's role, so record_raw_item notes them in the focus order as
    // fields to type into.
    record_raw_item(start, WidgetRole::Slider, label, raw_valued(fmt::format("{}", *v)));
    return changed;
}

bool __wrap__ZN5ImGui7DragIntEPKcPifiiS1_i(const char* label, int* v, float speed, int min, int max,
                                           const char* format, ImGuiSliderFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool changed =
        __real__ZN5ImGui7DragIntEPKcPifiiS1_i(label, v, speed, min, max, format, flags);
    // Read after the call, so the number recorded already includes this frame's drag.
    record_raw_item(start, WidgetRole::Slider, label, raw_valued(fmt::format("{}", *v)));
    return changed;
}

bool __wrap__ZN5ImGui10DragScalarEPKciPvfPKvS4_S1_i(const char* label, ImGuiDataType type,
                                                    void* data, float speed, const void* min,
                                                    const void* max, const char* format,
                                                    ImGuiSliderFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool changed = __real__ZN5ImGui10DragScalarEPKciPvfPKvS4_S1_i(label, type, data, speed,
                                                                        min, max, format, flags);
    // The type is known only at run time, so fmt can't be handed the value directly. ImGui's own
    // formatter reads it by its type tag, and the text is recorded with the caller's format
    // applied, units included.
    record_raw_item(start, WidgetRole::Slider, label, raw_number_facts(type, data, format));
    return changed;
}

// Only direct calls to SliderScalar arrive here. The linker's --wrap redirects references that are
// undefined in their object file, while ImGui's SliderFloat and SliderInt call SliderScalar within
// the same source file. Each slider is therefore recorded once, by the function its caller used.
bool __wrap__ZN5ImGui12SliderScalarEPKciPvPKvS4_S1_i(const char* label, ImGuiDataType type,
                                                     void* data, const void* min, const void* max,
                                                     const char* format, ImGuiSliderFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool changed =
        __real__ZN5ImGui12SliderScalarEPKciPvPKvS4_S1_i(label, type, data, min, max, format, flags);
    record_raw_item(start, WidgetRole::Slider, label, raw_number_facts(type, data, format));
    return changed;
}

bool __wrap__ZN5ImGui8MenuItemEPKcS1_bb(const char* label, const char* shortcut, bool selected,
                                        bool enabled) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui8MenuItemEPKcS1_bb(label, shortcut, selected, enabled);
    WidgetFacts facts = raw_menu_facts(shortcut, enabled);
    // An unselected item keeps its toggle state unset, not false: with a plain bool there is no
    // telling a command from an unticked option.
    if (selected) facts.toggled = WidgetToggle::True;  // its check mark
    record_raw_item(start, WidgetRole::MenuItem, label, std::move(facts));
    return pressed;
}

bool __wrap__ZN5ImGui8MenuItemEPKcS1_Pbb(const char* label, const char* shortcut, bool* selected,
                                         bool enabled) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui8MenuItemEPKcS1_Pbb(label, shortcut, selected, enabled);
    WidgetFacts facts = raw_menu_facts(shortcut, enabled);
    // A pointer marks the item as one that can be ticked, so both states are recorded. ImGui flips
    // *selected on a press, hence the read after the call. A null pointer is allowed and means a
    // plain command.
    if (selected != nullptr) facts.toggled = toggled_facts(*selected).toggled;
    record_raw_item(start, WidgetRole::MenuItem, label, std::move(facts));
    return pressed;
}

bool __wrap__ZN5ImGui9BeginMenuEPKcb(const char* label, bool enabled) {
    const RawItemStart start = raw_item_start();
    const bool open = __real__ZN5ImGui9BeginMenuEPKcb(label, enabled);
    // For an open menu the current window is now the menu's popup, so the entry's item comes from
    // the window stack, as with an open combo box. A submenu works the same way: start.window is
    // then the parent menu. The caller still owes the EndMenu when this returns true.
    record_raw_item(start, WidgetRole::Menu, label, raw_menu_facts(nullptr, enabled));
    return open;
}

bool __wrap__ZN5ImGui6ButtonEPKcRK6ImVec2(const char* label, const ImVec2& size) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui6ButtonEPKcRK6ImVec2(label, size);
    // A press is an event, not a lasting state, so there are no facts to record; the caller learns
    // of it from the result.
    record_raw_item(start, WidgetRole::Button, label);
    return pressed;
}

// An invisible button is a row, link or tile its caller draws and names in
// the widget tree itself: it is only told to the focus order.
bool __wrap__ZN5ImGui15InvisibleButtonEPKcRK6ImVec2i(const char* label, const ImVec2& size,
                                                     ImGuiButtonFlags flags) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui15InvisibleButtonEPKcRK6ImVec2i(label, size, flags);
    // Doesn't go through record_raw_item, which would add a second entry beside the caller's own
    // and mark the item as drawing its own focus ring; ImGui paints nothing for an invisible
    // button. A found item implies a window, so the dereference below holds.
    if (const ImGuiLastItemData* item = raw_item_added(start))
        note_focus_stop_in(*start.window, item->ID, item->Rect, item->InFlags,
                           FocusStopKind::Control);
    return pressed;
}

// Needs its own function because ImGui's SmallButton doesn't go through Button. In the tree the
// two look alike: same role, no facts.
bool __wrap__ZN5ImGui11SmallButtonEPKc(const char* label) {
    const RawItemStart start = raw_item_start();
    const bool pressed = __real__ZN5ImGui11SmallButtonEPKc(label);
    record_raw_item(start, WidgetRole::Button, label);
    return pressed;
}

}  // namespace ts::ui
