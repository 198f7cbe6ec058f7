#pragma once
// Test support: the Field Properties dialog drawn frame by frame in a
// headless window, its controls pressed as the keyboard's activation
// presses them, drop-downs opened and their entries picked.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ui/editing/testing/item_finder.hpp"
#include "ui/forms/field_properties_dialog.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui::testing {

inline constexpr int kFieldPropertiesEnterKey = 300;

inline ImGuiID hash_in(ImGuiID seed, std::string_view part) {
    return ImHashStr(part.data(), part.size(), seed);
}
inline ImGuiID hash_in(ImGuiID seed, int number) {
    return ImHashData(&number, sizeof number, seed);
}

struct FieldPropertiesFrames : ::testing::Test {
    testing::WidgetFrame ui{false, ImVec2(700, 760)};
    FieldPropertiesState state;
    FieldPropertiesAnswer answer;
    bool confirmed_once = false;

    FieldPropertiesFrames() { ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kFieldPropertiesEnterKey; }

    void open(forms::FieldKind kind, FieldPropertiesTab tab) {
        state.kind = kind;
        state.tab = tab;
        state.appearance = forms::FieldAppearance{};
        keep_as_opened(state);
        frame();
    }
    void frame(float seconds = 1.0f / 60.0f) {
        ui.frame([&] { answer = field_properties_dialog_ui(state, light_palette()); }, seconds);
        confirmed_once = confirmed_once || answer.confirmed;
    }
    // The texts the dialog writes in one frame, as the log reads them.
    std::string frame_text() {
        std::string text;
        ui.frame([&] {
            text =
                logged_text([&] { answer = field_properties_dialog_ui(state, light_palette()); });
        });
        return text;
    }
    ImGuiWindow* host() { return ImGui::FindWindowByName("widgets"); }
    ImGuiWindow* child_of(ImGuiWindow* parent, std::string_view name) {
        const ImGuiID id = hash_in(parent->ID, name);
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->ParentWindow == parent && window->ChildId == id) return window;
        return nullptr;
    }
    ImGuiWindow* page() { return child_of(host(), "field-properties-page"); }
    // An item of the page, under the ids of `path` (tables, id scopes).
    ImGuiID on_page(std::initializer_list<std::string_view> path, std::string_view label) {
        return item_id(page(), path, label);
    }
    // Activates the item and draws the frames that carry the activation out.
    void press(ImGuiID id) {
        // As a fresh activation: none of the earlier ones keeps the focus.
        ImGui::GetCurrentContext()->NavId = 0;
        ImGui::ActivateItem(id);
        frame();
        frame();
    }
    // Clicks a text edit of the window, found by moving the pointer down the
    // column `x` points inside it.
    std::optional<ImVec2> find_item(ImGuiWindow* window, ImGuiID id, float x) {
        ImGuiIO& io = ImGui::GetIO();
        for (float y = window->Pos.y; y < window->Pos.y + window->Size.y; y += 2.0f) {
            io.MousePos = ImVec2(window->Pos.x + x, y + 1.0f);
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return io.MousePos;
        }
        return std::nullopt;
    }
    void click_at(ImVec2 at) {
        testing::click_in_frames(at, [&] { frame(); });
    }
    bool click_edit(ImGuiWindow* window, ImGuiID id, float x) {
        const std::optional<ImVec2> at = find_item(window, id, x);
        if (!at) return false;
        click_at(*at);
        return ImGui::GetActiveID() == id;
    }
    void press_tab(const char* label) {
        press(item_id(host(), {}, std::string(label) + "##button"));
    }
    // The pop-up list of a drop-down after it was opened.
    ImGuiWindow* open_list() {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if ((window->Flags & ImGuiWindowFlags_Popup) && window->Active) return window;
        return nullptr;
    }
    // Opens the drop-down and picks the entry, under the number `row` when
    // the list numbers its entries.
    bool choose(ImGuiID combo, std::string_view entry, std::optional<int> row = std::nullopt) {
        press(combo);
        ImGuiWindow* list = open_list();
        if (!list) return false;
        press(row ? hash_in(hash_in(list->ID, *row), entry) : item_id(list, {}, entry));
        return true;
    }
    void press_enter() {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[kFieldPropertiesEnterKey] = true;
        frame();
        io.KeysDown[kFieldPropertiesEnterKey] = false;
        frame();
    }
};

}  // namespace ts::ui::testing
