/*
 * Draws small parts of dialogs and panels at the current ImGui cursor and hands clicks back as
 * return values, so nothing is kept between frames. Where the width matters, positions are worked
 * out first: footer buttons through a row filled from the right, property values through a column
 * computed apart from the drawing. A comparison row puts a coloured chip beside a difference card,
 * which in turn builds its own label. The drawing calls need an open ImGui window.
 */
#include "ui/editing/dialog_footer_cells.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr float kValueColumn = 420.0f;

// For example 10.01 * 32 = 320.32 rounds to 320, which gives 10.0.
float to_32nds(float x) { return std::round(x * 32.0f) / 32.0f; }

}  // namespace

Response ok_footer_button(bool input_complete) {
    return footer_button(tr("OK"), true, input_complete);
}

std::optional<std::size_t> ok_cancel_footer(bool input_complete) {
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    std::optional<std::size_t> clicked;
    RightToLeftRow row;
    // The row fills from the right, so OK, placed first, ends up rightmost. Each width is set
    // aside before its button is drawn.
    row.place(dialog_button_width(ok));
    if (ok_footer_button(input_complete).clicked) clicked = 0;
    row.place(dialog_button_width(cancel));
    // Cancel ignores input_complete, so an incomplete dialog can still be left.
    if (dialog_button(cancel, false).clicked) clicked = 1;
    return clicked;
}

std::array<float, 2> property_value_column(float left, float right, CellAlign align) {
    float start = left;
    // A row from 0 to 1000 has its middle at 500, so the column runs from 290 to 710.
    if (align == CellAlign::Centre) start = (left + right) / 2.0f - kValueColumn / 2.0f;
    if (align == CellAlign::Right) start = right - kValueColumn;
    return {to_32nds(start), to_32nds(start + kValueColumn)};
}

void property_value_cell(CellAlign align, std::string_view value, Color32 placeholder) {
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const auto [x0, x1] = property_value_column(left, right, align);
    ImGui::SetCursorScreenPos(ImVec2(x0, ImGui::GetCursorScreenPos().y));
    // PushTextWrapPos takes an x relative to the window, while x0 and x1 are screen positions. The
    // cursor already stands at x0, so adding the column's width to its local x gives the right
    // edge.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + (x1 - x0));
    if (value.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(placeholder));
        ImGui::TextUnformatted("-");
        ImGui::PopStyleColor();
    } else {
        wrapped_text(value);
    }
    ImGui::PopTextWrapPos();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Text ends with its last glyph, so a short value alone would leave the rest of the column out
    // of the content size. The max keeps a wider extent reached earlier.
    window->DC.CursorMaxPos.x = std::max(window->DC.CursorMaxPos.x, x1);
}

std::string difference_card_label(std::uint8_t kind, std::uint64_t page_index) {
    static constexpr std::array<std::string_view, 3> kKinds{"Inserted", "Deleted", "Replaced"};
    // A kind of 3 or more is labelled Replaced, which keeps the index inside the table.
    return fill_placeholders(tr("{kind} \u00b7 page {p}"),
                             {{"kind", std::string(tr(kKinds[kind < 3 ? kind : 2]))},
                              {"p", std::to_string(page_index + 1)}});
}

Response difference_card(std::uint8_t kind, std::uint64_t page_index, Color32 label_colour,
                         std::string_view text, bool selected) {
    const std::string label = difference_card_label(kind, page_index);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(label_colour));
    ImGui::TextUnformatted(label.c_str());
    // Popped before the button, so the label's colour does not reach the button's text. The
    // response is the button's alone; a click on the label does not count.
    ImGui::PopStyleColor();
    return toggle_text_button(text, selected);
}

Color32 change_kind_colour(compare::ChangeKind kind) {
    switch (kind) {
        case compare::ChangeKind::Inserted:
            return rgb_color(0x33bf4c);
        case compare::ChangeKind::Deleted:
            return rgb_color(0xe53f3f);
        case compare::ChangeKind::Replaced:
            // Replaced shares the final return, which also gives a colour to a value outside the
            // enumerators.
            break;
    }
    return rgb_color(0x3372f2);
}

bool compare_change_row(std::string_view text, const compare::TextChange& change,
                        const ThemePalette& palette, bool selected) {
    constexpr float kChipWidth = 4.0f, kChipHeight = 34.0f;
    constexpr float kCardButtonHeight = 48.0f;  // toggle_text_button's
    // Long lists: a row out of sight only keeps its place.
    const float height = std::max(kChipHeight, ImGui::GetTextLineHeight() +
                                                   ImGui::GetStyle().ItemSpacing.y +
                                                   kCardButtonHeight);
    const ImVec2 size(ImGui::GetContentRegionAvail().x, height);
    if (!ImGui::IsRectVisible(size)) {
        ImGui::Dummy(size);
        return false;
    }
    // Read before the Dummy moves the cursor. The Dummy reserves the chip's room in the layout;
    // the draw list only paints there.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kChipWidth, kChipHeight));
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + kChipWidth, at.y + kChipHeight),
                                              to_imgui(change_kind_colour(change.kind)), 2.0f);
    ImGui::SameLine();
    // The group keeps the label and the button together to the right of the chip; without it the
    // button would start again at the row's left edge.
    ImGui::BeginGroup();
    const Response card = difference_card(static_cast<std::uint8_t>(change.kind),
                                          change.new_side.page, palette.text_secondary, text,
                                          selected);
    ImGui::EndGroup();
    return card.clicked;
}

}  // namespace ts::ui
