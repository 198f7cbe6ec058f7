#pragma once
// The widgets of one frame as a tree an automation client can read: while
// recording is on for a GUI context, the toolkit's widget helpers add a
// node per item (its id, role, label, value, rectangle and states) under a
// node for its window. Dear ImGui keeps no such tree itself: ImGui's own
// widgets (check boxes, text fields, menu items, ...) are recorded by
// raw_widget_recording.cpp, which the link step puts between every caller
// and those ImGui functions.
#include <imgui.h>

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/toolkit/response.hpp"

namespace ts::ui {

enum class WidgetRole : std::uint8_t {
    Window,
    Button,
    CheckBox,
    TextInput,
    Label,
    Link,
    Tab,
    RadioButton,
    ComboBox,
    Slider,
    Menu,
    MenuItem,
    ListItem,
    ProgressIndicator,
};

std::string_view widget_role_name(WidgetRole role);

enum class WidgetToggle : std::uint8_t { False, True, Mixed };

std::string_view widget_toggle_name(WidgetToggle toggle);

struct WidgetRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct WidgetNode {
    WidgetRole role = WidgetRole::Button;
    std::optional<std::string> label;
    std::optional<std::string> value;
    std::optional<std::string> description;
    std::optional<WidgetRect> bounds;
    std::optional<WidgetToggle> toggled;
    std::optional<bool> selected;
    bool disabled = false;
    bool clickable = false;
    bool focusable = false;
    std::vector<std::uint64_t> children;
    std::uint64_t window = 0;  // the ImGui window the item sits in
};

struct WidgetTree {
    std::optional<std::uint64_t> root;
    std::optional<std::uint64_t> focus;
    std::map<std::uint64_t, WidgetNode> nodes;
};

// The root's id lies outside ImGui's 32-bit ids, so it never meets an item's.
inline constexpr std::uint64_t kWidgetTreeRoot = std::uint64_t{1} << 32;

void start_widget_recording(ImGuiContext* context);
void stop_widget_recording(ImGuiContext* context);
bool widget_recording(ImGuiContext* context);

// What a helper knows of its item beyond the id, rectangle and label.
struct WidgetFacts {
    std::optional<std::string> value;
    std::optional<std::string> description;
    std::optional<WidgetToggle> toggled;
    std::optional<bool> selected;
    bool disabled = false;  // besides ImGui's own disabled scope
    bool clickable = true;
    bool focusable = true;
};

// The facts of an item with a selected state, and of one that is on or off.
WidgetFacts selected_facts(bool selected);
WidgetFacts toggled_facts(bool on);

// Adds the item just claimed in the current window; nothing while recording
// is off.
void record_widget(const Response& item, WidgetRole role, std::string_view label,
                   WidgetFacts facts = {});

// The same for a label that takes work to make (a text filled in for each
// row): `make_label` runs only while recording is on, not in every frame.
template <std::invocable MakeLabel>
void record_widget(const Response& item, WidgetRole role, MakeLabel&& make_label,
                   WidgetFacts facts = {}) {
    if (!widget_recording(ImGui::GetCurrentContext())) return;
    const std::string label(make_label());
    record_widget(item, role, std::string_view(label), std::move(facts));
}

// Adds, or names anew, the item ImGui added last in the current window (an
// invisible button, a field whose label the caller shows apart).
void record_last_item(WidgetRole role, std::string_view label, WidgetFacts facts = {});

// Names anew the item `id` recorded earlier in this frame, where ImGui's last
// item is no longer it (a multi-line field ends as a group without an id);
// nothing when it was not recorded.
void name_recorded_widget(std::uint64_t id, std::string_view label);

// Adds an item of `window` whose id and rectangle the caller read itself.
void record_widget_in(ImGuiWindow& window, std::uint64_t id, const ImRect& rect, bool disabled,
                      WidgetRole role, std::string_view label, WidgetFacts facts = {});

// The tree recorded since the last call; recording goes on with an empty one.
WidgetTree take_widget_tree(ImGuiContext* context);

// Before the frame's NewFrame: the item with `id` acts as if the user had
// clicked it (or gave it the keyboard focus) when it is drawn this frame. A
// text field is taken for typing, as a click of the keyboard kind takes it.
void activate_widget(ImGuiContext* context, std::uint64_t id, bool text_field = false);
void focus_widget(ImGuiContext* context, std::uint64_t id, std::uint64_t window);

}  // namespace ts::ui
