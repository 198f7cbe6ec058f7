/*
 * Draws parts of dialogs with direct ImGui calls and leaves it to the caller to act on the clicks
 * they return. The list of date languages differs: it passes the choice to the engine itself and
 * closes the popup it is drawn in. Geometry and label text come from functions that draw nothing,
 * so they can be checked without a frame.
 */
#include "ui/editing/dialog_pieces.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "engine/date_formats.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/preferences/preference_rows.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

constexpr float kValueColumn = 420.0f;

float to_32nds(float x) { return std::round(x * 32.0f) / 32.0f; }

}  // namespace

Response ok_footer_button(bool input_complete) {
    // The flag is passed in rather than branched on, so BeginDisabled and EndDisabled pair up in
    // both cases.
    ImGui::BeginDisabled(!input_complete);
    Response response = dialog_button(tr("OK"), true);
    ImGui::EndDisabled();
    // Clearing the click here lets a caller act on `clicked` without checking its input again.
    if (!input_complete) response.clicked = false;
    return response;
}

std::array<float, 2> property_value_column(float left, float right, CellAlign align) {
    float start = left;
    if (align == CellAlign::Centre) start = (left + right) / 2.0f - kValueColumn / 2.0f;
    // Left needs no case, since start already holds it. A row from 100 to 1000 gives 580 to 1000
    // here.
    if (align == CellAlign::Right) start = right - kValueColumn;
    return {to_32nds(start), to_32nds(start + kValueColumn)};
}

void property_value_cell(CellAlign align, std::string_view value, Color32 placeholder) {
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const auto [x0, x1] = property_value_column(left, right, align);
    ImGui::SetCursorScreenPos(ImVec2(x0, ImGui::GetCursorScreenPos().y));
    // The wrap position is relative to the window, so it is built from the local cursor, which the
    // line before moved to x0.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + (x1 - x0));
    if (value.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(placeholder));
        ImGui::TextUnformatted("-");
        ImGui::PopStyleColor();
    } else {
        // A string_view need not end in a null, so both ends are passed. Unformatted text also
        // keeps a % in the value from being read as a format.
        ImGui::TextUnformatted(value.data(), value.data() + value.size());
    }
    ImGui::PopTextWrapPos();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, x1);
}

void date_language_choices(engine::Engine& engine, std::string_view same_as_interface) {
    // combo_entry stands first so that the entry is drawn on each frame; the engine is asked only
    // once it returns true. If the engine gives false, the popup stays open. This entry shows as
    // chosen while no date language is set.
    if (combo_entry(same_as_interface, !engine.date_language) &&
        engine::find_date_language(engine, std::nullopt)) {
        ImGui::CloseCurrentPopup();
    }
    for (const engine::DateLanguage& language : engine::date_languages()) {
        // The code keeps the ImGui ids apart even if two languages showed the same name.
        ImGui::PushID(language.code.data(), language.code.data() + language.code.size());
        if (combo_entry(language.native_name, engine.date_language == language.code) &&
            engine::find_date_language(engine, language.code)) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

std::string difference_card_label(std::uint8_t kind, std::uint64_t page_index) {
    static constexpr std::array<std::string_view, 3> kKinds{"Inserted", "Deleted", "Replaced"};
    return fill_placeholders(tr("{kind} \u00b7 page {p}"),
                             {{"kind", std::string(tr(kKinds[kind < 3 ? kind : 2]))},
                              {"p", std::to_string(page_index + 1)}});
}

Response difference_card(std::uint8_t kind, std::uint64_t page_index, Color32 label_colour,
                         std::string_view text, bool selected) {
    const std::string label = difference_card_label(kind, page_index);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(label_colour));
    ImGui::TextUnformatted(label.c_str());
    ImGui::PopStyleColor();
    return toggle_text_button(text, selected);
}

}  // namespace ts::ui
