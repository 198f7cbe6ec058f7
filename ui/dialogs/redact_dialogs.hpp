#pragma once
// The redaction dialogs' windows: Mark Page Range, Find text and redact
// (its search text and match options included) and Redaction Tool
// Properties. They edit the redaction records and report what was chosen;
// the outcome step runs the marking.
#include <span>
#include <string>

#include "ui/requests/area_scope.hpp"
#include "ui/redact_ui/redact_area.hpp"
#include "ui/redact_ui/redact_dialogs_state.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The single-line "Text to find" field; `submit` becomes true only on the
// frame it loses focus to Enter (Tab or a click elsewhere never submits).
void redact_search_text_field(bool enabled, std::string& text, bool& submit);

// "Whole words only" and "Case-sensitive", greyed unless enabled.
void redact_match_options(bool enabled, bool& case_sensitive, bool& whole_words);

struct FooterClicks {
    bool primary = false;
    bool cancel = false;
};
// The primary button (English label) at the right edge, "Cancel" to its left.
FooterClicks right_aligned_button(std::string_view primary_label, bool primary_enabled = true,
                                  std::string_view cancel_label = "Cancel");

void mark_pages_body(RedactDialogs& state, std::uint64_t page_count, DialogFrame& frame,
                     const ThemePalette& palette);

// "Mark all" or Enter in the text field confirm without closing.
void redact_search_body(RedactDialogs& state, DialogFrame& frame, const ThemePalette& palette);

// The confirmation before `marks` redaction marks are applied.
void redact_apply_body(std::uint64_t marks, DialogFrame& frame, const ThemePalette& palette);

// Apply redactions over the redaction dialogs' record: it applies the marks
// before the dialog closes.
std::span<const DialogEntry<RedactDialogs>> redaction_dialogs();

// Edits `current` live; OK and Cancel close, and it is true in the frame
// OK is clicked.
bool redact_props_body(RedactPrefs& current, DialogFrame& frame, const ThemePalette& palette);

// Mark Page Range, Find text and redact and Redaction Tool Properties over
// the tool's record: the confirmed marking runs before the dialog closes;
// the properties' OK keeps the look (and makes it the default when asked),
// Cancel restores the one it opened with.
std::span<const DialogEntry<RedactArea>> redaction_tool_dialogs();

}  // namespace ts::ui
