#pragma once
// The Extract pages dialog: how many pages go, the base name of the new
// file or files, and whether the pages are then deleted or written one per
// file. Extract only records the choice; the organize area's entry runs it.
#include <cstdint>
#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The document's name less a final ".pdf" or ".PDF" (".Pdf" stays).
std::string extract_base_name(const std::string& file_name);

// Names the extract after the active document and opens the dialog.
void open_extract_pages_dialog(const Documents& documents, Dialogs& dialogs, Requests& requests);

// "1 page selected." or "{n} pages selected.".
std::string pages_selected_text(std::uint64_t count);

void extract_body(ExtractDialogState& state, std::uint64_t count, DialogFrame& frame);

// The dialog over its settings, which keep its Extract of the frame.
void draw_extract_dialog(ExtractDialogState& state, const AreaScope& scope, DialogFrame& frame,
                         ShellContext& context);

}  // namespace ts::ui
