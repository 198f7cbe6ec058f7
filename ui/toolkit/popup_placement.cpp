#include "ui/toolkit/popup_placement.hpp"

namespace ts::ui {

namespace {

// The window BeginPopupEx makes for `popup`, once it exists.
ImGuiWindow* popup_window(ImGuiID popup) {
    char name[20];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Popup_%08x", popup);
    return ImGui::FindWindowByName(name);
}

}  // namespace

void place_popup_below(ImGuiID popup, const ImRect& anchor, PopupEdge edge) {
    if (!ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None)) return;
    const bool right = edge == PopupEdge::Right;
    ImGuiWindow* window = popup_window(popup);
    if (window == nullptr || !window->WasActive) {
        // The frame it opens in only measures it (ImGui hides that frame).
        ImGui::SetNextWindowPos(right ? anchor.GetBR() : anchor.GetBL(), ImGuiCond_Always,
                                ImVec2(right ? 1.0f : 0.0f, 0.0f));
        return;
    }
    const ImVec2 size = (window->Flags & ImGuiWindowFlags_AlwaysAutoResize) != 0
                            ? ImGui::CalcWindowNextAutoFitSize(window)
                            : window->SizeFull;
    // The combo policy tries this direction first: Down is below, running
    // right; Left is below, running left.
    window->AutoPosLastDirection = right ? ImGuiDir_Left : ImGuiDir_Down;
    const ImRect outer = ImGui::GetPopupAllowedExtentRect(window);
    ImGui::SetNextWindowPos(
        ImGui::FindBestWindowPosForPopupEx(anchor.GetBL(), size, &window->AutoPosLastDirection,
                                           outer, anchor, ImGuiPopupPositionPolicy_ComboBox));
}

void place_popup_below(const char* popup, const ImRect& anchor, PopupEdge edge) {
    place_popup_below(ImGui::GetID(popup), anchor, edge);
}

}  // namespace ts::ui
