/*
 * Draws the mark count, if there is one, and then the two buttons on the same line, pushed to the
 * right. A click only writes a command name into the caller's `chosen`, which otherwise keeps its
 * value; carrying out the command is left to the caller.
 */
#include "ui/panels/redaction_footer.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

std::optional<std::string> mark_count_text(std::uint64_t marks) {
    if (marks == 0) return std::nullopt;
    // One against any other count, whatever the language's plural rules.
    if (marks == 1)
        return fill_placeholders(tr("1 mark"), std::initializer_list<PlaceholderValue>{});
    return fill_placeholders(tr("{n} marks"), {{"n", std::to_string(marks)}});
}

bool redact_all_button(bool enabled) { return footer_button(tr("Redact all"), true, enabled).clicked; }

bool clear_all_button(bool enabled) { return footer_button(tr("Clear all"), false, enabled).clicked; }

void redaction_footer_buttons(std::uint64_t marks, std::optional<std::string_view>& chosen) {
    const bool enabled = marks != 0;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float redact = dialog_button_width(tr("Redact all"));
    const float clear = dialog_button_width(tr("Clear all"));
    // The cursor position for a right-aligned pair: with the cursor at 100, 400 points available,
    // widths 90 and 80 and a spacing of 8, it is 100 + 400 - 90 - 8 - 80 = 322.
    const float left =
        ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - redact - spacing - clear;
    // In a narrow pane the buttons start at the cursor instead of moving left over the count.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), left));
    if (clear_all_button(enabled)) chosen = "redact.clear";
    ImGui::SameLine();
    if (redact_all_button(enabled)) chosen = "redact.apply";
}

void show_redaction_marks_footer(std::uint64_t marks, const ThemePalette& palette,
                                 std::optional<std::string_view>& chosen) {
    if (const auto text = mark_count_text(marks)) {
        ImGui::AlignTextToFramePadding();
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
        ImGui::TextUnformatted(imgui_text(*text).c_str());
        ImGui::PopStyleColor();
        // Leaves the cursor after the count, where `redaction_footer_buttons` reads it.
        ImGui::SameLine();
    }
    redaction_footer_buttons(marks, chosen);
}

}  // namespace ts::ui
