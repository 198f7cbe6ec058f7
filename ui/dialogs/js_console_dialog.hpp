#pragma once
// The JavaScript Console dialog: the log of what was run, the input box and
// Run, Close and Clear. Scripts are off in this edition, so every run
// answers with the same error line.
#include <span>
#include <string>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Dialogs;

void js_console_body(const Documents& documents, Dialogs& dialogs, DialogFrame& frame,
                     const ThemePalette& palette);

// The log lines in the monospace face, or the placeholder, in an inset
// frame at most 220 points high.
void js_console_log_view(const std::vector<std::string>& lines, const ThemePalette& palette);

// The console over the dialogs' record, which keeps its input and lines.
std::span<const DialogEntry<Dialogs>> js_console_dialogs();

}  // namespace ts::ui
