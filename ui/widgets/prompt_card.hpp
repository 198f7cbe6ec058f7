#pragma once
// What every prompt card and the dialog card share: the widget style taken
// from the palette, the title row with its icon, texts in a given face, and
// the button row laid out from right to left.
#include <imgui.h>

#include <optional>
#include <span>
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// Widget corners of 4 and outlines in palette colours while it lives.
class CardStyle {
  public:
    explicit CardStyle(const ThemePalette& palette);
    ~CardStyle();
    CardStyle(const CardStyle&) = delete;
    CardStyle& operator=(const CardStyle&) = delete;
};

// The icon (22 points, "square" when unknown; none when empty) and the
// title in "semibold" at `size`, wrapped; the title's response.
Response card_title(std::string_view icon, std::string_view title, float size,
                    const ThemePalette& palette);
// The same with the icon tinted in the accent colour.
Response accent_card_title(std::string_view icon, std::string_view title, float size,
                           const ThemePalette& palette);

// A wrapped text in the face and colour.
Response card_text(std::string_view text, FontId font, Color32 color);
// The same, also in the window's log as the toolkit's own text is, for the
// panels and pages whose frames tests read back that way.
void logged_card_text(std::string_view text, FontId font, Color32 color);
// The same on one line, as wide as the text.
void card_label(std::string_view text, FontId font, Color32 color);

void vertical_gap(float points);

struct RowButton {
    std::string_view label;  // translated
    bool primary = false;
    float gap_before = 0.0f;  // space to the right of this button
    bool enabled = true;
};

// The buttons from the right-hand edge leftwards, the first at the edge;
// the index of the one clicked.
std::optional<std::size_t> right_to_left_buttons(std::span<const RowButton> buttons);

// The places of such a row, for a footer that draws its own buttons: each
// `place` puts the cursor where the next button (of that width) goes; the
// row's height is taken when it ends.
class RightToLeftRow {
  public:
    RightToLeftRow();
    ~RightToLeftRow();
    RightToLeftRow(const RightToLeftRow&) = delete;
    RightToLeftRow& operator=(const RightToLeftRow&) = delete;
    void place(float button_width, float gap_before = 0.0f);

  private:
    ImVec2 start_;
    float width_ = 0.0f;
    float right_ = 0.0f;
};

}  // namespace ts::ui
