/*
 * Paints a Home page label in display order but logs the text in the order it was passed in.
 */
#include "ui/home/home_text.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "ui/bidi/bidi.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

void home_label(std::string_view text, FontId font, Color32 color) {
    std::string storage;
    const std::string_view shown = visual_order(text, storage);
    // The dummy item reserves the label's space, and its rectangle then gives the position to
    // paint at.
    ImGui::Dummy(text_size(font, shown));
    draw_text(ImGui::GetWindowDrawList(), font, ImGui::GetItemRectMin(), styled(color), shown);
    // The length is passed along because a string_view need not end in a zero byte.
    ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace ts::ui
