/*
 * Finds the clicked character by walking the text as it is laid out: the height picks the line,
 * then character advances are summed along it.
 */
#include "ui/forms/field_caret.hpp"

#include <imgui_internal.h>

#include <cmath>

namespace ts::ui {

int caret_offset_at(const ImFont& font, float size, std::string_view text, bool masked,
                    ImVec2 origin, ImVec2 point) {
    const float scale = font.FontSize > 0 ? size / font.FontSize : 1.0f;
    const float row = size > 0 ? std::floor((point.y - origin.y) / size) : 0.0f;
    std::size_t start = 0;
    for (float line = 0; line < row; ++line) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const char* at = text.data() + start;
    const char* const end = text.data() + text.size();
    float x = origin.x;
    while (at < end && *at != '\n') {
        unsigned int c = 0;
        const int length = ImTextCharFromUtf8(&c, at, end);
        if (length <= 0) break;
        const float advance = font.GetCharAdvance(static_cast<ImWchar>(masked ? '*' : c)) * scale;
        // The caret goes before a character until the click passes its middle. With advances of 10
        // from x 0, a click at 14 passes 5 but not 15, giving the offset after the first
        // character.
        if (point.x < x + advance / 2) break;
        x += advance;
        at += length;
    }
    return static_cast<int>(at - text.data());
}

}  // namespace ts::ui
