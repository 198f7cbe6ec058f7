/*
 * Draws two small pieces of interface: the done and discard buttons for added text, and a banner
 * row with a message on the left and a button on the right. No state is kept between frames;
 * clicks are reported through bool references. The banner's text comes from a callback that runs
 * inside a child window, and banner_message_line can draw an icon and text in such a row.
 */
#include "ui/editing/overlay_rows.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr float kRowButton = 24.0f;
constexpr float kBannerRow = 28.0f;
constexpr float kIconCell = 16.0f;
// Narrower than this, a message is cut off on one line instead of being wrapped.
constexpr float kWrapMin = 120.0f;

}  // namespace

void added_text_buttons(bool& done, bool& discard) {
    done = icon_button("check", kRowButton, false, tr("Done adding text")).clicked;
    ImGui::SameLine();
    discard = icon_button("x", kRowButton, false, tr("Discard this text (Esc)")).clicked;
}

// The group makes both buttons one item for the caller's layout, and the tighter spacing ends with
// the row.
void added_text_button_row(bool& done, bool& discard) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 2.0f));
    ImGui::BeginGroup();
    added_text_buttons(done, discard);
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void revision_banner_actions(const std::function<void()>& message, bool& open_signature_panel) {
    const std::string label(tr("Signature panel"));
    const float button = dialog_button_width(label);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const ImVec2 start = ImGui::GetCursorPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // With a width of 300, a button of 120 and spacing of 8, the message gets 172; at a width of
    // 100 it gets 0 and is left out.
    const float rest = std::max(0.0f, width - button - spacing);
    // The button first, at the right-hand edge, so that it stays whole.
    ImGui::SetCursorPos(ImVec2(start.x + std::max(0.0f, width - button), start.y));
    // Set on a click and otherwise untouched, so the caller has to reset it.
    if (dialog_button(label, false).clicked) open_signature_panel = true;
    ImGui::SetCursorPos(start);
    // At least 1 wide, because ImGui reads a width of 0 as all the remaining space. EndChild is
    // due whatever BeginChild returns.
    if (ImGui::BeginChild("revision-banner-message", ImVec2(std::max(rest, 1.0f), kBannerRow),
                          false, ImGuiWindowFlags_NoScrollbar)) {
        if (rest > 0.0f) message();
    }
    ImGui::EndChild();
    ImGui::SetCursorPos(ImVec2(start.x, start.y + kBannerRow));
    // Moving the cursor alone does not extend the window's content; an item does.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

void revision_banner_row(const std::function<void()>& message, bool& open_signature_panel) {
    if (ImGui::BeginChild("revision-banner", ImVec2(ImGui::GetContentRegionAvail().x, kBannerRow),
                          false, ImGuiWindowFlags_NoScrollbar)) {
        revision_banner_actions(message, open_signature_panel);
    }
    ImGui::EndChild();
}

void banner_message_line(std::string_view icon, Color32 icon_colour, std::string_view message,
                         const ThemePalette& palette, float row_height) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float height = std::max(row_height, 1.0f);
    ImGui::Dummy(ImVec2(kIconCell, height));
    const ImRect cell(at, ImVec2(at.x + kIconCell, at.y + height));
    icon_image(cell, icon, kIconCell, icon_colour);
    ImGui::SameLine();
    const std::string text(message);
    const float available = ImGui::GetContentRegionAvail().x;
    const bool wraps = available >= kWrapMin;
    // A label lower than the row stands in its middle, as the icon does.
    const float label_height =
        wraps ? wrapped_text_size(text, available).y : ImGui::GetTextLineHeight();
    // A label 16 high in a row of 28 goes down by 6; one taller than the row starts at its top.
    const float drop = std::max(0.0f, (height - label_height) / 2);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    if (wraps) {
        // As AlignTextToFramePadding does: the text goes down by `drop`
        // and the line holds it.
        ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = drop;
        // Wrap positions count from the window's left edge, hence the cursor's x added to the
        // width.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + available);
        wrapped_text(text);
        ImGui::PopTextWrapPos();
    } else {
        const ImVec2 start(ImGui::GetCursorScreenPos().x, at.y + drop);
        const ImVec2 end(start.x + std::max(available, 0.0f), start.y + ImGui::GetTextLineHeight());
        ImGui::RenderTextClipped(start, end, text.c_str(), nullptr, nullptr, ImVec2(0, 0));
        ImGui::Dummy(ImVec2(std::max(available, 0.0f), ImGui::GetTextLineHeight()));
    }
    ImGui::PopStyleColor();
}

}  // namespace ts::ui
