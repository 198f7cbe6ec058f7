#pragma once
// The redaction tool's part of the program: the look of new marks and what
// the redaction dialogs keep.
#include <optional>

#include "ui/redact_ui/redact_dialogs_state.hpp"
#include "ui/redact_ui/redact_prefs.hpp"

namespace ts::ui {

struct RedactArea {
    // The look of new redaction marks: the one new marks take (the
    // properties dialog edits it live), the saved defaults and, while that
    // dialog is open, what Cancel restores.
    RedactPrefs current_props;
    RedactPrefs defaults;
    std::optional<RedactPrefs> props_backup;
    bool props_confirmed = false;  // the properties dialog's OK, in the frame it is clicked
    RedactDialogs dialogs;
};

}  // namespace ts::ui
