#pragma once
// Test support: finds where a widget of a headless frame stands by moving
// the pointer over the window until the toolkit reports the item hovered,
// and clicks it.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui::testing {

// The id of `label` under the pushed ids `path` in `window`.
inline ImGuiID item_id(ImGuiWindow* window, std::initializer_list<std::string_view> path,
                       std::string_view label) {
    ImGuiID seed = window->ID;
    for (const std::string_view part : path) seed = ImHashStr(part.data(), part.size(), seed);
    return ImHashStr(label.data(), label.size(), seed);
}

class ItemFinder {
  public:
    ItemFinder(WidgetFrame& ui, std::function<void()> body) : ui_(ui), body_(std::move(body)) {}

    void frame() { ui_.frame(body_); }

    std::optional<ImVec2> find(ImGuiID id, ImVec2 from = {0, 0}, ImVec2 to = {400, 300}) {
        ImGuiIO& io = ImGui::GetIO();
        for (float y = from.y; y < to.y; y += 3.0f) {
            for (float x = from.x; x < to.x; x += 6.0f) {
                io.MousePos = ImVec2(x + 2, y + 1);
                frame();
                if (ImGui::GetCurrentContext()->HoveredId == id) return io.MousePos;
            }
        }
        return std::nullopt;
    }

    // The middle of each item met going down the line x from `top` to
    // `bottom`, as the pointer finds them: an item is a run of heights over
    // one hovered id, so items that share an id read as one.
    std::vector<ImVec2> items_down(float x, float top, float bottom) {
        std::vector<ImVec2> items;
        ImGuiIO& io = ImGui::GetIO();
        ImGuiID current = 0;
        float start = 0.0f;
        for (float y = top; y <= bottom; y += 1.0f) {
            io.MousePos = ImVec2(x, y);
            frame();
            const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId;
            if (hovered == current) continue;
            if (current != 0) items.push_back(ImVec2(x, (start + y) / 2.0f));
            current = hovered;
            start = y;
        }
        return items;
    }

    // The rows of an open drop-down list, top to bottom.
    std::vector<ImVec2> list_rows(const ImGuiWindow* list) {
        return items_down(list->Pos.x + list->Size.x / 2.0f, list->Pos.y,
                          list->Pos.y + list->Size.y);
    }

    // Clicks the drop-down at `combo` and waits a frame for its list to be
    // sized: the list's window and its rows; none when no list opened.
    struct OpenList {
        ImGuiWindow* window = nullptr;
        std::vector<ImVec2> rows;
    };
    std::optional<OpenList> open_list(ImVec2 combo) {
        click(combo);
        frame();
        ImGuiWindow* list = ImGui::GetCurrentContext()->NavWindow;
        if (list == nullptr || !(list->Flags & ImGuiWindowFlags_Popup)) return std::nullopt;
        return OpenList{list, list_rows(list)};
    }

    // Opens the drop-down at `combo`, picks its row `row` and lets a frame
    // pass: how many rows the list had and whether picking closed it; none
    // when no list opened or it has no such row.
    struct Pick {
        std::size_t rows = 0;
        bool closed = false;
    };
    std::optional<Pick> pick_from_list(ImVec2 combo, std::size_t row) {
        const std::optional<OpenList> list = open_list(combo);
        if (!list || row >= list->rows.size()) return std::nullopt;
        click(list->rows[row]);
        frame();
        return Pick{list->rows.size(), !list->window->Active};
    }

    void click(ImVec2 at) {
        testing::click_in_frames(at, [&] { frame(); });
    }

    WidgetFrame& ui() { return ui_; }

  private:
    WidgetFrame& ui_;
    std::function<void()> body_;
};

}  // namespace ts::ui::testing
