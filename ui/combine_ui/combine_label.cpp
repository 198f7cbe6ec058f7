/*
 * Draws text in a given face and colour, wrapped when a positive width is given, and measures text
 * in the same face.
 */
#include "ui/combine_ui/combine_label.hpp"

#include <imgui.h>

#include <string>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

void combine_label(std::string_view text, FontId font, Color32 color, float wrap_width) {
    const ScopedFont face(font);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(color));
    // Wrap positions count from the window's left edge, hence the cursor's x is added.
    if (wrap_width > 0.0f) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap_width);
    std::string storage;
    // The view may point into storage, which must live until the text is drawn.
    const std::string_view shown = text_for_imgui(text, storage);
    if (wrap_width > 0.0f)
        wrapped_text(shown);
    else
        ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    if (wrap_width > 0.0f) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

float combine_label_width(std::string_view text, FontId font) { return text_size(font, text).x; }

}  // namespace ts::ui
