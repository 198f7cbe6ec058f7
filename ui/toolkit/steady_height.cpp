#include "ui/toolkit/steady_height.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

struct TallestHeight {
    float height = 0.0f;
};

}  // namespace

void steady_height(std::string_view id, const std::function<void()>& body) {
    const ImGuiID key = ImGui::GetID(id.data(), id.data() + id.size());
    // Forgotten once the dialog is closed: it opens at its own height.
    TallestHeight& tallest = memory_get_or_insert<TallestHeight>(ImGui::GetCurrentContext(), key,
                                                                 MemoryLife::WhileDrawn);
    const float top = ImGui::GetCursorPosY();
    ImGui::BeginGroup();
    body();
    ImGui::EndGroup();
    const float height = ImGui::GetItemRectSize().y;
    // Moving the cursor extends the window's contents as an item would.
    if (height < tallest.height)
        ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(),
                                      top + tallest.height + ImGui::GetStyle().ItemSpacing.y));
    tallest.height = std::max(tallest.height, height);
}

}  // namespace ts::ui
