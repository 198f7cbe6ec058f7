#pragma once
// Remove hidden information (one row per kind the scan found, the ticked
// ones removed) and Sanitize document (every kind at once): each removes
// its kinds once its button was pressed, before the dialog closes.
#include <memory>
#include <span>
#include <vector>

#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/hidden_info_scan.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// "protect.remove_hidden": opens the dialog and starts counting the active
// document's hidden information on a worker; the rows (kinds found ticked)
// arrive in a later frame.
void scan_hidden_information(const Documents& documents, Dialogs& dialogs, Requests& requests,
                             std::weak_ptr<ShellContext> shell);

// The running scan's answer, when it has come, becomes the rows; true while
// the scan still runs.
bool poll_hidden_scan(HiddenScan& scan, std::vector<HiddenItem>& items);

// The kind's label and tick box, its count or "None found" at the right;
// the whole row disabled without items.
void hidden_item_row(bool has_items, HiddenItem& item, const ThemePalette& palette);

// Remove is possible while a ticked item has a count and the total is
// above 0.
bool can_remove_hidden(const std::vector<HiddenItem>& items);

// "Scanning…" while the scan runs, then the rows.
void remove_hidden_body(HiddenScan& scan, std::vector<HiddenItem>& items, DialogFrame& frame,
                        const ThemePalette& palette);
void sanitize_body(DialogFrame& frame, const ThemePalette& palette);

// Both dialogs, over the tool dialogs' states (the scan and its rows).
std::span<const DialogEntry<ToolDialogStates>> hidden_information_dialogs();

}  // namespace ts::ui
