#pragma once
// Duplicate Field (copy one field's widget onto pages) and Replace Pages
// (which pages of this document the picked file's pages replace).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/property_states.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The field context action's opener: all pages, the range 1 to the count.
void open_duplicate_field(const Documents& documents, Dialogs& dialogs, Requests& requests,
                          std::string field_name);

// 0-based pages: all of them, or from − 1 up to min(to, page count) − 1.
std::vector<std::uint64_t> duplicate_field_pages(const DuplicateFieldState& state,
                                                 std::uint64_t page_count);

void duplicate_field_body(DuplicateFieldState& state, std::uint64_t page_count,
                          DialogFrame& frame, const ThemePalette& palette);

// The dialog over its state; OK's copy is made before the dialog closes.
std::span<const DialogEntry<DuplicateFieldState>> duplicate_field_dialogs();

// The counts the Replace Pages rows show, after the clamps of this frame.
struct ReplaceCounts {
    std::uint64_t pages = 1;       // pages to replace
    std::uint64_t last_start = 1;  // largest first replacement page
    bool enough = true;            // the replacement file has that many pages
};
// Keeps to within 1..N, from within 1..to and the start within
// 1..last start (N the page count, at least 1).
ReplaceCounts clamp_replace_ranges(ReplacePagesState& state, std::uint64_t page_count);

void replace_pages_body(ReplacePagesState& state, std::uint64_t page_count, DialogFrame& frame,
                        const ThemePalette& palette);

// The dialog over the record its file pick made; OK replaces the pages,
// unless the document changed since the pick, and the record goes.
std::span<const DialogEntry<std::optional<ReplacePagesState>>> replace_pages_dialogs();

}  // namespace ts::ui
