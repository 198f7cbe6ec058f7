/*
 * Draws the pieces that prompt cards are built from, each as ImGui calls that move the cursor on
 * past what they drew. Titles and body texts end in wrapped_rtl_label, while card_label measures
 * and paints its single line itself. CardStyle and RightToLeftRow work by scope: the style stays
 * pushed until the object is destroyed, and the row takes up its space only in its destructor.
 * Whatever belongs below a button row must therefore come after the row object is gone.
 */
#include "ui/widgets/prompt_card.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/rtl_label.hpp"

namespace ts::ui {

namespace {

constexpr float kIconSize = 22.0f;
constexpr float kIconGap = 8.0f;
constexpr float kButtonHeight = 28.0f;
constexpr float kButtonSpacing = 8.0f;

}  // namespace

CardStyle::CardStyle(const ThemePalette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui(palette.border));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_imgui(palette.field_bg));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, to_imgui(palette.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, to_imgui(palette.active_bg));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_primary));
}

CardStyle::~CardStyle() {
    // The counts match the constructor's five colour and two variable pushes; a push added there
    // needs a higher count here, or ImGui's style stacks stay unbalanced.
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(2);
}

Response card_title(std::string_view icon, std::string_view title, float size,
                    const ThemePalette& palette) {
    const FontId font = semibold_font(size);
    if (!icon.empty()) {
        const float height = std::max(kIconSize, text_size(font, title).y);
        // Read before Dummy moves the cursor. Dummy reserves the icon's column at the height of
        // the taller of icon and title, and the icon is centred in it: a title 30 high puts the
        // icon 4 below the top, one 18 high puts it at the top.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(kIconSize, height));
        const float top = at.y + (height - kIconSize) * 0.5f;
        icon_image(ImRect(ImVec2(at.x, top), ImVec2(at.x + kIconSize, top + kIconSize)), icon,
                   kIconSize, palette.icon);
        ImGui::SameLine(0.0f, kIconGap);
    }
    return wrapped_rtl_label(title, font, palette.text_primary, false);
}

Response accent_card_title(std::string_view icon, std::string_view title, float size,
                           const ThemePalette& palette) {
    ThemePalette tinted = palette;
    tinted.icon = palette.accent;
    return card_title(icon, title, size, tinted);
}

Response card_text(std::string_view text, FontId font, Color32 color) {
    return wrapped_rtl_label(text, font, color, false);
}

void logged_card_text(std::string_view text, FontId font, Color32 color) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    card_text(text, font, color);
    // The log gets the source text at the place where it starts, not the wrapped and reordered
    // lines that were drawn.
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

void card_label(std::string_view text, FontId font, Color32 color) {
    ImGui::Dummy(text_size(font, text));
    draw_text(ImGui::GetWindowDrawList(), font, ImGui::GetItemRectMin(), styled(color), text);
}

void vertical_gap(float points) { ImGui::Dummy(ImVec2(0.0f, points)); }

// right_ starts one spacing past the edge because place() takes a spacing off for the first button
// too. With a width of 300 from x = 0 it starts at 308; a button of 80 goes to 220 and ends at
// 300, and a next one of 60 goes to 152 and ends at 212.
RightToLeftRow::RightToLeftRow()
    : start_(ImGui::GetCursorScreenPos()),
      width_(ImGui::GetContentRegionAvail().x),
      right_(start_.x + width_ + kButtonSpacing) {}

RightToLeftRow::~RightToLeftRow() {
    // place() leaves the cursor anywhere along the row, so it returns to the start before one item
    // of full width claims the height for the layout.
    ImGui::SetCursorScreenPos(start_);
    ImGui::Dummy(ImVec2(width_, kButtonHeight));
}

void RightToLeftRow::place(float button_width, float gap_before) {
    right_ -= kButtonSpacing + gap_before + button_width;
    ImGui::SetCursorScreenPos(ImVec2(right_, start_.y));
}

std::optional<std::size_t> right_to_left_buttons(std::span<const RowButton> buttons) {
    std::optional<std::size_t> clicked;
    RightToLeftRow row;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const RowButton& button = buttons[i];
        row.place(dialog_button_width(button.label), button.gap_before);
        if (footer_button(button.label, button.primary, button.enabled).clicked) clicked = i;
    }
    return clicked;
}

}  // namespace ts::ui
