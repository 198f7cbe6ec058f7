#pragma once
// The Redaction Tool Properties dialog's two columns: the marks' fill and
// overlay text on the left, the marks' outline, hover fill and opacity on
// the right. Every control edits the record at once.
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

void redact_props_columns(RedactPrefs& prefs, const ThemePalette& palette);

// What ticking or unticking a reason code does: ticking appends it,
// unticking removes every occurrence.
void toggle_reason_code(RedactPrefs& prefs, const std::string& code, bool ticked);

// Choosing a preset: the other one empties the chosen codes.
void choose_code_set(RedactPrefs& prefs, std::size_t set);

}  // namespace ts::ui
