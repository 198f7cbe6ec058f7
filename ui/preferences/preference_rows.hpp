#pragma once
// The pieces every section of the Preferences dialog is built from: section
// headings, rows that start with a label, hints, combo entries and text
// fields that hold at most a number of characters.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/widgets/control_row.hpp"

namespace ts::ui {

// Warnings and errors inside dialogs.
inline constexpr Color32 kDialogErrorColor{209, 59, 59, 255};

// A painted one-line text, also handed to the toolkit's text log (which
// sees only the texts of its own widgets).
void painted_label(std::string_view text, FontId font, Color32 color);

// Texts are already translated.
void dialog_heading(std::string_view text, const ThemePalette& palette);
void section_heading(std::string_view text, const ThemePalette& palette);
// Starts a row with its label, centred on the controls' height; the caller
// places each following control with the row's place(); controls that would
// pass the edge wrap to a line below. In a right-to-left interface the row
// runs from the right edge leftwards.
ControlRow row_label(std::string_view text);
// The same before a text field at least `min_height` high.
ControlRow row_label_for_field(std::string_view text, float min_height);
// A one-line text, placed in the row.
void row_text(ControlRow& row, std::string_view text);
// Places a themed check box or radio button, centred on the label's line.
void place_themed(ControlRow& row, std::string_view label);
// A wrapped line in the muted-text colour below the row it explains.
void hint(std::string_view text, const ThemePalette& palette);
// One line in a fixed colour, placed in the row.
void colored_text(ControlRow& row, std::string_view text, Color32 color);

// A combo of a fixed id showing `shown`, placed in the row; true while its
// pop-up is open (then end it with ImGui::EndCombo). A width of 0 keeps the
// style's.
bool begin_combo(ControlRow& row, const char* id, std::string_view shown, float width = 0.0f);
// One entry of a combo's pop-up; true when picked.
bool combo_entry(std::string_view label, bool selected);

// The entries of the date-language list: the caller's "Same as interface
// (…)" first, then the engine's languages by their own names. A pick sets
// the engine's date language and closes the list.
void date_language_choices(engine::Engine& engine, std::string_view same_as_interface);

// A one-line text field of `width` points holding at most `max_chars`
// characters, at least `min_height` high; true when the text changed.
bool limited_text_field(const char* id, std::string& text, std::size_t max_chars, float width,
                        float min_height = 0.0f);

}  // namespace ts::ui
