#pragma once
// The Split document dialog: the four ways to cut, the live count of the
// files that makes, and the Split button, offered only when the plan cuts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/dialog_settings.hpp"
#include "ui/dialogs/split_request.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// What the dialog reads of the active document.
struct SplitInputs {
    std::uint64_t page_count = 0;
    std::vector<std::uint64_t> selection;       // 0-based, ascending
    std::vector<std::uint64_t> bookmark_pages;  // the top-level bookmarks' pages
};

// The plan the current choice makes, the summary line, and the plan that
// Split may run (none when it would not cut).
struct SplitPreview {
    SplitRequest plan;
    std::string summary;
    std::optional<SplitRequest> candidate;
};

// Mode 1 without a selection falls back to mode 0 (in `state`).
SplitPreview split_preview(SplitDialogState& state, const SplitInputs& inputs);

void split_body(SplitDialogState& state, const SplitInputs& inputs, DialogFrame& frame,
                const ThemePalette& palette);

// The dialog over the active document; Split leaves its choice in the
// settings, which the organize area's entry cuts the document by.
void draw_split_dialog(SplitDialogState& state, const AreaScope& scope, DialogFrame& frame,
                       ShellContext& context);

}  // namespace ts::ui
