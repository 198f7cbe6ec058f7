#pragma once
// The side panels' own state: the Bookmarks tab's rename and drag, the
// Compare tab's result, the Signatures, Accessibility and Tags tabs, and the
// tool lists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/adapters/compare.hpp"
#include "engine/engine.hpp"
#include "ui/a11y_ui/checker_state.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/panels/bookmark_op.hpp"
#include "ui/tags_ui/tags_panel_state.hpp"

namespace ts::ui {

// The last comparison: the older and the newer document, the text changes
// found, the change selected in the Compare tab, the view option (1 side by
// side, 0 the newer file only) and the number of visual differences.
struct CompareState {
    bool has_result = false;
    bool show = false;
    DocumentId older = 0;
    DocumentId newer = 0;
    std::vector<engine::TextChange> changes;
    std::optional<std::size_t> selected_change;
    std::uint8_t view = 1;
    bool view_set = false;
    std::uint64_t visual_count = 0;
};

struct Panels {
    std::optional<BookmarkRename> bookmark_rename;        // the open rename box
    std::optional<engine::OutlinePath> dragged_bookmark;  // the Bookmarks tab's drag
    CompareState compare;
    // Signature rows open in the Signatures tab, by field name, for the run.
    std::vector<std::string> expanded_signatures;
    AccessibilityState accessibility;  // the checker's options, results and skipped rules
    TagsPanelState tags_panel;
    bool tool_lists_expanded = false;  // "View more" of the tool lists
    // The style of the next text box the add-text tool places (no text, no rectangle).
    TextBoxSpec new_text_format;
};

}  // namespace ts::ui
