#pragma once
// Small rows drawn outside the dialogs with the prompt cards' button and
// layout rules: finishing or discarding a text being added, the revision
// banner's actions, and the icon and message of a notice banner.
#include <functional>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// "check" ("Done adding text") and "x" ("Discard this text (Esc)"), 24
// points each; both flags are written every frame.
void added_text_buttons(bool& done, bool& discard);
// The two buttons in a horizontal row with 2 × 2 points of item spacing.
void added_text_button_row(bool& done, bool& discard);

// Right to left in a 28-point row: "Signature panel" at the right edge
// (sets `open_signature_panel`), the message in the width left (never
// below 0).
void revision_banner_actions(const std::function<void()>& message, bool& open_signature_panel);
// The actions inside a child area as wide as the space available.
void revision_banner_row(const std::function<void()>& message, bool& open_signature_panel);

// A 16-point cell with the icon centred in it, then the message in the
// palette's secondary text colour: wrapped when at least 120 points are
// left, else one line cut at the edge.
void banner_message_line(std::string_view icon, Color32 icon_colour, std::string_view message,
                         const ThemePalette& palette, float row_height);

}  // namespace ts::ui
