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
    ImGui::Dummy(text_size(font, shown));
    draw_text(ImGui::GetWindowDrawList(), font, ImGui::GetItemRectMin(), styled(color), shown);
    ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

std::string size_text(std::uint64_t bytes) {
    if (bytes < 1024) return plural(bytes, "{n} byte", "{n} bytes");
    if (bytes < 1024 * 1024) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

}  // namespace ts::ui
