#pragma once
// The two confirmations that guard a file against lost work: Revert, and
// "Save over the changed file?" for a save whose target changed on disk.
// Their bodies record the answer in the files area's record; the outcome
// step acts on it right after the window.
#include <span>

#include "ui/canvas/documents.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct FilesArea;

// The button of a confirmation clicked in this frame, none by default.
struct FileConfirmationAnswer {
    bool revert = false;
    bool save_over = false;  // "Save anyway"
    bool save_as = false;    // "Save as…"
};

// "Revert" (primary) and "Cancel".
void revert_footer(FileConfirmationAnswer& answer, DialogFrame& frame);
// "Save anyway" (primary), "Save as…" and "Cancel"; each closes.
void overwrite_changed_footer(FileConfirmationAnswer& answer, DialogFrame& frame);

void revert_dialog_body(const Documents& documents, FileConfirmationAnswer& answer,
                        DialogFrame& frame, const ThemePalette& palette);
void overwrite_changed_body(const Documents& documents, const Requests& requests,
                            FileConfirmationAnswer& answer, DialogFrame& frame,
                            const ThemePalette& palette);

// "Save anyway" and "Save as…" of "Save over the changed file?": each takes
// the pending save out of the requests.
void save_pending_anyway(FilesArea& files, const AreaScope& scope);
void save_pending_elsewhere(FilesArea& files, const AreaScope& scope);

// Revert and "Save over the changed file?" over the files area's record.
std::span<const DialogEntry<FilesArea>> file_confirmation_dialogs();

}  // namespace ts::ui
