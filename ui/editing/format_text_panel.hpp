#pragma once
// The "Format text" section of the text tools: family and size, bold,
// italic, alignment and colour of a text box; and the field in which a
// text box being added is typed.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ui/editing/added_text.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

// The sizes the size list offers, in points.
inline constexpr std::array<double, 14> kFontSizeChoices{8,  9,  10, 11, 12, 14, 16,
                                                         18, 20, 24, 28, 36, 48, 72};

// "12 pt", "10.5 pt": the shortest decimal form and " pt".
std::string font_size_label(double size);

// "Helvetica", "Times" or "Courier" (Helvetica for an unknown value).
const char* font_family_name(edit::StandardFamily family);

// The bodies of the two drop-down lists: one selectable entry per choice,
// the current one selected; a click stores it.
void font_family_choices(edit::StandardFamily& family);
void font_size_choices(double& size);

// The "font-family" (110 wide) and "font-size" (70 wide) drop-downs in one row.
void font_family_size_row(edit::StandardFamily& family, double& size);

// "B", "I", a separator and the four alignment buttons (26 square), in one row.
void text_style_buttons(bool& bold, bool& italic, std::uint8_t& alignment);

// Draws the section for `spec`; the edited copy when any field differs
// from `spec`, else none. `note_colour` colours the explanatory line.
std::optional<TextBoxSpec> format_text_panel(const TextBoxSpec& spec, Color32 note_colour);

// What the add-text tool hands the field of its box for one frame.
struct AddedTextEditorValues {
    std::string& text;
    bool& focus_request;  // read and cleared
    float box_width = 0;  // screen points
    std::array<std::uint8_t, 3> colour{0, 0, 0};
    bool done = false;    // set by the button row
    bool cancel = false;  // set by the button row and by Escape
    bool commit = false;  // written
    bool hold = false;    // read: losing the focus does not commit
};

// The field "added-text-edit" (hint "Type text", at least 60 points wide)
// and the row of done and discard buttons under it.
void added_text_editor(AddedTextEditorValues& values);

}  // namespace ts::ui
