/*
 * Builds the rows of the Preferences dialog on top of ImGui. A row begins with row_label or
 * row_label_for_field, whose ControlRow is handed to the helpers that add text, a themed control
 * or a combo. Those helpers reserve a width with place() before anything is drawn, because that
 * call decides where the item lands. ImGui widgets get a terminated copy made through
 * text_for_imgui, so the width measured is that of the text drawn.
 */
#include "ui/preferences/preference_rows.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/date_formats.hpp"
#include "ui/settings/text_trim.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kHintSize = 12.0f;
constexpr float kFieldPaddingX = 10.0f;
constexpr float kFieldPaddingY = 6.0f;

// Half of the height left over around the font, so that text plus padding reaches min_height. With
// a 16-point font, 40 gives 12 above and below; a min_height of 0 gives a negative half, and the
// 6-point floor applies.
float field_padding_y(float min_height) {
    return std::max(kFieldPaddingY, (min_height - ImGui::GetFontSize()) * 0.5f);
}

}  // namespace

void painted_label(std::string_view text, FontId font, Color32 color) {
    card_label(text, font, color);
    // The precision bounds the read, since a string_view need not end in a terminator.
    ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

void dialog_heading(std::string_view text, const ThemePalette& palette) {
    painted_label(text, semibold_font(18.0f), palette.text_primary);
}

void section_heading(std::string_view text, const ThemePalette& palette) {
    painted_label(text, semibold_font(13.0f), palette.text_primary);
}

void row_text(ControlRow& row, std::string_view text) {
    std::string storage;
    const std::string shown(text_for_imgui(text, storage));
    row.place(ImGui::CalcTextSize(shown.c_str()).x);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(shown.c_str());
}

ControlRow row_label(std::string_view text) {
    ControlRow row(-1.0f, RowWrap::UnderSecond);
    row_text(row, text);
    return row;
}

// Pushes the padding that limited_text_field uses, because AlignTextToFramePadding reads it to set
// the label's baseline. Pass the same min_height to both, or label and field no longer line up.
ControlRow row_label_for_field(std::string_view text, float min_height) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(kFieldPaddingX, field_padding_y(min_height)));
    ControlRow row = row_label(text);
    ImGui::PopStyleVar();
    return row;
}

void place_themed(ControlRow& row, std::string_view label) {
    row.place(themed_control_width(label));
}

void hint(std::string_view text, const ThemePalette& palette) {
    card_text(text, FontId{kHintSize}, palette.text_secondary);
}

void colored_text(ControlRow& row, std::string_view text, Color32 color) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(color));
    row_text(row, text);
    ImGui::PopStyleColor();
}

bool begin_combo(ControlRow& row, const char* id, std::string_view shown, float width) {
    std::string storage;
    const std::string preview(text_for_imgui(shown, storage));
    // Narrower where a long label leaves less room, never below a useful width.
    constexpr float kNarrowestCombo = 80.0f;
    // For a wanted 200, a room of 150 gives 150 and a room of 50 gives 80. A wanted 60 stays 60,
    // as the floor limits the room and not the request.
    const float wanted = width > 0.0f ? width : ImGui::CalcItemWidth();
    const float w = std::min(wanted, std::max(row.room(), kNarrowestCombo));
    row.place(w);
    ImGui::SetNextItemWidth(w);
    return ImGui::BeginCombo(id, preview.c_str());
}

bool combo_entry(std::string_view label, bool selected) {
    std::string storage;
    const std::string shown(text_for_imgui(label, storage));
    const bool picked = ImGui::Selectable(shown.c_str(), selected);
    if (selected) ImGui::SetItemDefaultFocus();
    return picked;
}

void date_language_choices(engine::Engine& engine, std::string_view same_as_interface) {
    // The engine call stands after && so that it runs only in the frame of a pick, not for each
    // entry drawn.
    if (combo_entry(same_as_interface, !engine.date_language) &&
        engine::find_date_language(engine, std::nullopt)) {
        ImGui::CloseCurrentPopup();
    }
    for (const engine::DateLanguage& language : engine::date_languages()) {
        // Both ends of the code are passed, so no terminator is needed. The code also keeps the
        // entries' ids apart should two names read alike.
        ImGui::PushID(language.code.data(), language.code.data() + language.code.size());
        if (combo_entry(language.native_name, engine.date_language == language.code) &&
            engine::find_date_language(engine, language.code)) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

bool limited_text_field(const char* id, std::string& text, std::size_t max_chars, float width,
                        float min_height) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(kFieldPaddingX, field_padding_y(min_height)));
    ImGui::SetNextItemWidth(width);
    // The callback runs on edits and receives the address of the local max_chars, which is enough
    // because ImGui calls it before InputText returns.
    const bool changed = ImGui::InputText(id, &text, ImGuiInputTextFlags_CallbackEdit,
                                          cut_to_character_limit, &max_chars);
    ImGui::PopStyleVar();
    return changed;
}

}  // namespace ts::ui
