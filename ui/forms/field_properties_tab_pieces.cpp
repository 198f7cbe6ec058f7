/*
 * Wraps Dear ImGui calls so that styles and colours pushed for a piece are popped again before
 * control leaves it or its matching end call.
 */
#include "ui/forms/field_properties_tab_pieces.hpp"

#include <imgui_stdlib.h>

#include <optional>

#include "ui/toolkit/sized_font.hpp"

namespace ts::ui {

bool begin_field_grid(const char* id, int columns, float row_gap) {
    // The padding applies on both sides of a cell, so half the gap is given; BeginTable reads it,
    // so it is pushed first.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, row_gap / 2.0f));
    if (ImGui::BeginTable(id, columns, ImGuiTableFlags_SizingFixedFit)) return true;
    // No table means the caller skips end_field_grid, so the style is popped here.
    ImGui::PopStyleVar();
    return false;
}

void end_field_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

void tab_note(std::string_view text, Color32 colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(colour));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

void hinted_multiline_box(const char* id, std::string& text, ImVec2 size, std::string_view hint,
                          bool monospace) {
    std::optional<SizedFont> face;
    if (monospace) face.emplace(FontId{13.0f, FontFamily::Monospace});
    ImGui::InputTextMultiline(id, &text, size);
    // Asks about the last item, so no other item may come between the edit and this test.
    if (!text.empty() || ImGui::IsItemActive()) return;
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 corner = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(ImVec2(corner.x + padding.x, corner.y + padding.y),
                                        ImGui::GetColorU32(ImGuiCol_TextDisabled), hint.data(),
                                        hint.data() + hint.size());
}

}  // namespace ts::ui
