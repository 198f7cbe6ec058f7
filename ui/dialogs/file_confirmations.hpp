#pragma once
// The two confirmations that guard a file against lost work: Revert, and
// "Save over the changed file?" for a save whose target changed on disk.
// They only record the answer; the outcome step acts on it.
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// "Revert" (primary) and "Cancel".
void revert_footer(DialogOutcome& outcome);
// "Save anyway" (primary), "Save as…" and "Cancel"; each closes.
void overwrite_changed_footer(DialogOutcome& outcome);

void revert_dialog_body(const Documents& documents, DialogOutcome& outcome,
                        const ThemePalette& palette);
void overwrite_changed_body(const Documents& documents, const Requests& requests,
                            DialogOutcome& outcome, const ThemePalette& palette);

}  // namespace ts::ui
