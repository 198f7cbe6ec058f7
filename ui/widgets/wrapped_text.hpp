#pragma once
// Interface text wrapped where its language allows a line to end (see
// ui/toolkit/line_breaks.hpp), measured with an ImGui font: the one widget
// for text that takes more than one line, in place of ImGui's own
// wrapping, which breaks only at spaces and so lets Japanese and Chinese
// run past their panel.
#include <imgui.h>

#include <string_view>
#include <vector>

#include "ui/toolkit/line_breaks.hpp"

namespace ts::ui {

// The lines of a text within a width, and the size they take: as wide as
// the widest line (not rounded up to whole points as ImGui::CalcTextSize
// would, which could take a line that fits past the width), one font size
// a line. The text is display text, broken where its characters allow and
// measured line by line as it is drawn (shaped clusters, right-to-left runs
// in drawing order; see text_for_imgui). The breaks of each text are kept,
// for a bounded number of texts, so a frame that shows the same text again
// does not run the line breaker.
struct WrappedLines {
    std::vector<TextLine> lines;
    ImVec2 size;
};
WrappedLines wrap_text(std::string_view text, float width, ImFont* font, float font_size);
// In the current font.
WrappedLines wrap_text(std::string_view text, float width);
ImVec2 wrapped_text_size(std::string_view text, float width);

// Draws the lines of the display text from `at` down, one font size apart.
void paint_wrapped_text(ImDrawList* list, ImFont* font, float font_size, ImVec2 at, ImU32 colour,
                        std::string_view text, const WrappedLines& wrapped);

// One item with the text wrapped at the window's text wrap position when
// one is pushed (ImGui::PushTextWrapPos), else at the right edge of the
// content region, in the current font and text colour or in `colour`.
// Written to ImGui's log whole, as ImGui's wrapped text is.
void wrapped_text(std::string_view text);
void wrapped_text(std::string_view text, const ImVec4& colour);

}  // namespace ts::ui
