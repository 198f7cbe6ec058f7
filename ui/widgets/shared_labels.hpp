#pragma once
// Small shared labels and decorations: the section heading, the strong
// label, the "PDF" badge, the hovered card's shadow, shortcut-filled texts
// and muted text laid out once for painting.
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <string_view>

#include "ui/command_table/command_table.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

// 10 points of space, tr_upper(source) in "semibold" 10.5 with letter
// spacing 0.6 in `text_muted`, 2 points of space.
void section_heading(std::string_view source);

// `text` in the "semibold" family at the body size, wrapped at the window's
// edge.
void strong_label(std::string_view text);

// Starts a row of a two-column grid: `text` (nothing when empty) in the
// first column, aligned to the fields' frame, then moves to the second.
void grid_row_label(std::string_view text);

// "PDF" at half of `size` in the default font.
void file_type_badge(float size);

// The shadow under a hovered card: nothing while (1 − down) · hover ≤ 0.04.
// Painted only when the window shell has handed over a texture uploader.
struct CardShadow {
    bool visible = false;
    Shadow shadow;
};
CardShadow card_shadow(const ThemePalette& palette, float hover, float down);
void paint_card_shadow(const ThemePalette& palette, const ImRect& card, float hover, float down);

// `text_template` with "{key}" replaced by the command's shortcut, or by
// nothing when the row is missing or has no shortcut.
std::string label_with_shortcut(ImGuiContext* context, std::string_view text_template,
                                std::string_view command_id);
std::string fill_shortcut(ImGuiContext* context, std::string_view text_template,
                          const CommandEntry* entry);

// A text on one line, never wrapped, in the body font and the muted text
// colour, measured once: the caller paints it or lines it up by its size.
struct ColoredText {
    std::string text;
    FontId font;
    Color32 color;
    ImVec2 size;
};
std::shared_ptr<const ColoredText> layout_colored_text(const ThemePalette& palette,
                                                       std::string_view text);
void paint_colored_text(ImDrawList* list, ImVec2 at, const ColoredText& text);

}  // namespace ts::ui
