/*
 * Keeps one widget tree for each ImGui context being recorded; having an entry in the map is what
 * turns recording on. Both ways to record an item end in record_widget_in, which files its node
 * under its window's node, itself filed under a fixed root. take_widget_tree hands out what has
 * gathered and leaves a fresh tree, and ids from it can go to activate_widget or focus_widget
 * before the next frame. Recording acts on the current context, while starting, stopping and
 * taking name theirs.
 */
#include "ui/toolkit/widget_tree.hpp"

#include <imgui_internal.h>

#include <unordered_map>
#include <utility>

#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

// Interface thread only, like the contexts themselves.
std::unordered_map<ImGuiContext*, WidgetTree>& widget_recordings() {
    static std::unordered_map<ImGuiContext*, WidgetTree> recordings;
    return recordings;
}

// The root is there from the start, so a recorded frame without items still gives one node, while
// a default WidgetTree, which has neither root nor nodes, means recording is off.
WidgetTree fresh_widget_tree() {
    WidgetTree tree;
    tree.root = kWidgetTreeRoot;
    tree.nodes[kWidgetTreeRoot].role = WidgetRole::Window;
    return tree;
}

// A label as it shows: without its "##" id part, with the characters of
// its shaped clusters.
std::string shown_label(std::string_view label) {
    // Without "##", find gives npos and substr keeps the whole label. "OK##a" becomes "OK",
    // "Open###x" becomes "Open", and "##notes" becomes an empty string.
    return unshaped_text(ImGui::GetCurrentContext(), label.substr(0, label.find("##")));
}

std::string window_title(const ImGuiWindow& window) {
    return shown_label(window.Name != nullptr ? window.Name : "");
}

// Finds the window's node or makes it on first use, so a window appears only once an item in it is
// recorded. Child windows also go directly under the root. The reference stays good while more
// nodes are added, since std::map never moves its elements.
WidgetNode& window_node(WidgetTree& tree, ImGuiWindow& window) {
    const std::uint64_t id = window.ID;
    auto [it, added] = tree.nodes.try_emplace(id);
    if (added) {
        it->second.role = WidgetRole::Window;
        it->second.label = window_title(window);
        // Position plus size gives the far corner: a window at (10, 10) sized 300 by 200 is stored
        // as 10, 10, 310, 210.
        it->second.bounds = WidgetRect{window.Pos.x, window.Pos.y, window.Pos.x + window.Size.x,
                                       window.Pos.y + window.Size.y};
        it->second.window = id;
        tree.nodes[kWidgetTreeRoot].children.push_back(id);
    }
    return it->second;
}

}  // namespace

std::string_view widget_role_name(WidgetRole role) {
    switch (role) {
        case WidgetRole::Window:
            return "Window";
        case WidgetRole::Button:
            return "Button";
        case WidgetRole::CheckBox:
            return "CheckBox";
        case WidgetRole::TextInput:
            return "TextInput";
        case WidgetRole::Label:
            return "Label";
        case WidgetRole::Link:
            return "Link";
        case WidgetRole::Tab:
            return "Tab";
        case WidgetRole::RadioButton:
            return "RadioButton";
        case WidgetRole::ComboBox:
            return "ComboBox";
        case WidgetRole::Slider:
            return "Slider";
        case WidgetRole::Menu:
            return "Menu";
        case WidgetRole::MenuItem:
            return "MenuItem";
        case WidgetRole::ListItem:
            return "ListItem";
        case WidgetRole::ProgressIndicator:
            return "ProgressIndicator";
    }
    return "Unknown";
}

std::string_view widget_toggle_name(WidgetToggle toggle) {
    switch (toggle) {
        case WidgetToggle::False:
            return "false";
        case WidgetToggle::True:
            return "true";
        case WidgetToggle::Mixed:
            return "mixed";
    }
    return "false";
}

void start_widget_recording(ImGuiContext* context) {
    // Assigning replaces an existing entry, so starting again drops whatever was gathered. The key
    // is the bare pointer: stop recording before the context goes away, or a new context at the
    // same address would count as recorded.
    widget_recordings()[context] = fresh_widget_tree();
}

void stop_widget_recording(ImGuiContext* context) { widget_recordings().erase(context); }

bool widget_recording(ImGuiContext* context) { return widget_recordings().contains(context); }

WidgetFacts selected_facts(bool selected) {
    WidgetFacts facts;
    facts.selected = selected;
    return facts;
}

WidgetFacts toggled_facts(bool on) {
    WidgetFacts facts;
    facts.toggled = on ? WidgetToggle::True : WidgetToggle::False;
    return facts;
}

void record_widget_in(ImGuiWindow& window, std::uint64_t id, const ImRect& rect, bool disabled,
                      WidgetRole role, std::string_view label, WidgetFacts facts) {
    const auto recording = widget_recordings().find(ImGui::GetCurrentContext());
    // Id 0 is ImGui's mark for an item without an id; such items would all share one node.
    if (recording == widget_recordings().end() || id == 0) return;
    WidgetTree& tree = recording->second;
    auto [it, added] = tree.nodes.try_emplace(id);
    // Only a new id is added to its window's children, so recording an item twice rewrites its
    // node without listing it twice. window_node may insert into the map here, which leaves the
    // iterator valid.
    if (added) window_node(tree, window).children.push_back(id);
    WidgetNode& node = it->second;
    node.role = role;
    node.label = shown_label(label);
    // Value and description are replaced even when the new facts leave them unset;
    // name_recorded_widget is the way to change a label and keep the rest.
    node.value = std::move(facts.value);
    node.description = std::move(facts.description);
    node.bounds = WidgetRect{rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y};
    node.toggled = facts.toggled;
    node.selected = facts.selected;
    node.disabled = facts.disabled || disabled;
    node.clickable = facts.clickable;
    node.focusable = facts.focusable;
    node.window = window.ID;
}

void record_widget(const Response& item, WidgetRole role, std::string_view label,
                   WidgetFacts facts) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window == nullptr || !widget_recording(context)) return;
    // Read from the scope open now, not from the item, so the call belongs before the matching
    // EndDisabled.
    const bool scope_disabled = (context->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    record_widget_in(*window, item.id, item.rect, scope_disabled, role, label, std::move(facts));
}

void record_last_item(WidgetRole role, std::string_view label, WidgetFacts facts) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // A window that skips its items added none: the last one is another's.
    if (window == nullptr || window->SkipItems || !widget_recording(context)) return;
    const ImGuiLastItemData& item = context->LastItemData;
    // These flags were stored with the item, so its disabled state holds even after the scope
    // around it has closed.
    record_widget_in(*window, item.ID, item.Rect, (item.InFlags & ImGuiItemFlags_Disabled) != 0,
                     role, label, std::move(facts));
}

void name_recorded_widget(std::uint64_t id, std::string_view label) {
    const auto recording = widget_recordings().find(ImGui::GetCurrentContext());
    if (recording == widget_recordings().end()) return;
    const auto node = recording->second.nodes.find(id);
    if (node != recording->second.nodes.end()) node->second.label = shown_label(label);
}

WidgetTree take_widget_tree(ImGuiContext* context) {
    const auto recording = widget_recordings().find(context);
    if (recording == widget_recordings().end()) return {};
    // Exchanging keeps the map entry, so recording stays on. Call it once per frame, or items of
    // several frames gather in one tree.
    WidgetTree tree = std::exchange(recording->second, fresh_widget_tree());
    // The item being edited holds the keyboard; else the one navigation rests on.
    for (const ImGuiID id : {context->ActiveId, context->NavId}) {
        // An id counts only if it was recorded: when the active item has no node, the navigation
        // id is tried next, and with neither the focus stays unset.
        if (id != 0 && tree.nodes.contains(id)) {
            tree.focus = id;
            break;
        }
    }
    return tree;
}

void activate_widget(ImGuiContext* context, std::uint64_t id, bool text_field) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    // ActivateItem works on the current context, hence the switch around it. It also resets the
    // activation flags, so the text field's flag has to be set after it.
    ImGui::ActivateItem(static_cast<ImGuiID>(id));
    // ImGui's fields start editing only on an activation that asks for input.
    if (text_field) context->NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
    ImGui::SetCurrentContext(previous);
}

void focus_widget(ImGuiContext* context, std::uint64_t id, std::uint64_t window) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    // SetFocusID needs the window that holds the item, which is what the node's window field
    // carries. If no window has that id, the focus stays as it was.
    if (ImGuiWindow* target = ImGui::FindWindowByID(static_cast<ImGuiID>(window)))
        ImGui::SetFocusID(static_cast<ImGuiID>(id), target);
    ImGui::SetCurrentContext(previous);
}

}  // namespace ts::ui
