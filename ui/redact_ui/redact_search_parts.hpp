#pragma once
// The parts of the Find text and redact dialog that belong to the
// redaction tool: the words box with its import button and live count, and
// the pattern drop-down.
#include "ui/redact_ui/redact_dialogs_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The words box, "Import list…" and "{n} word(s) or phrase(s)"; true when
// "Import list…" was clicked.
bool redact_words_area(std::string& words, bool enabled, const ThemePalette& palette);

// "{n} word(s) or phrase(s)" for the box's text, translated.
std::string word_list_count_text(const std::string& words);

void redact_pattern_combo(RedactionPattern& pattern);

}  // namespace ts::ui
