#pragma once
// The pieces every section of the Preferences dialog is built from: section
// headings, rows that start with a label, hints, combo entries and text
// fields that hold at most a number of characters.
#include <cstddef>
#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"

namespace ts::ui {

// Warnings and errors inside dialogs.
inline constexpr Color32 kDialogErrorColor{209, 59, 59, 255};

// A painted one-line text, also handed to the toolkit's text log (which
// sees only the texts of its own widgets).
void painted_label(std::string_view text, FontId font, Color32 color);

// Texts are already translated.
void dialog_heading(std::string_view text, const ThemePalette& palette);
void section_heading(std::string_view text, const ThemePalette& palette);
// The row's label, centred on the controls' height; the controls follow on
// the same line.
void row_label(std::string_view text);
// The same before a text field at least `min_height` high.
void row_label_for_field(std::string_view text, float min_height);
// After a row's label: lowers the themed check boxes and radio buttons that
// follow to the middle of the label's line.
void centre_themed_controls();
// A wrapped line in the muted-text colour below the row it explains.
void hint(std::string_view text, const ThemePalette& palette);
// One line in a fixed colour, beside the previous item.
void colored_text(std::string_view text, Color32 color);

// A combo of a fixed id showing `shown`; true while its pop-up is open (then
// end it with ImGui::EndCombo). A width of 0 keeps the style's.
bool begin_combo(const char* id, std::string_view shown, float width = 0.0f);
// One entry of a combo's pop-up; true when picked.
bool combo_entry(std::string_view label, bool selected);

// A one-line text field of `width` points holding at most `max_chars`
// characters, at least `min_height` high; true when the text changed.
bool limited_text_field(const char* id, std::string& text, std::size_t max_chars, float width,
                        float min_height = 0.0f);

}  // namespace ts::ui
