#pragma once
// The side panels' own state: the Bookmarks tab's rename and drag, the
// Compare tab's result, the Signatures, Accessibility and Tags tabs, and the
// tool lists.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compare/text_diff.hpp"
#include "engine/compare_documents.hpp"
#include "engine/engine.hpp"
#include "ui/a11y_ui/checker_state.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/panels/bookmark_op.hpp"
#include "ui/panels/fields_list.hpp"
#include "ui/tags_ui/tags_panel_state.hpp"

namespace ts::ui {

// The last comparison: the older and the newer document, the text changes
// found with the two documents' word counts, the picture differences, the
// change selected in the Compare tab, the view option (1 side by side, 0
// the newer file only), whether the two are shown side by side, the half
// of that view the pointer was last over (0 left, 1 right) and the halves'
// scroll offsets at the end of the last frame; the documents' edit counts
// when their pages were read.
struct CompareState {
    bool has_result = false;
    bool show = false;
    engine::DocumentId older = 0;
    engine::DocumentId newer = 0;
    std::uint64_t older_edits = 0;
    std::uint64_t newer_edits = 0;
    std::vector<compare::TextChange> changes;
    std::uint64_t old_words = 0;
    std::uint64_t new_words = 0;
    std::vector<engine::DifferenceBox> visual;
    std::optional<std::size_t> selected_change;
    std::uint8_t view = 1;
    bool view_set = false;
    std::uint64_t active_half = 1;
    std::array<std::array<float, 2>, 2> scroll_offsets{};
};

struct Panels {
    std::optional<BookmarkRename> bookmark_rename;        // the open rename box
    std::optional<engine::OutlinePath> dragged_bookmark;  // the Bookmarks tab's drag
    CompareState compare;
    // Signature rows open in the Signatures tab, by field name, for the run.
    std::vector<std::string> expanded_signatures;
    // The ends of the revisions of the file the tab last listed, by its
    // saved bytes (read again only when those change).
    const void* revisions_of = nullptr;
    std::vector<std::uint64_t> revision_ends;
    AccessibilityState accessibility;  // the checker's options, results and skipped rules
    TagsPanelState tags_panel;
    FieldsPanelCache fields_panel;     // the Fields tab's sorted list
    bool tool_lists_expanded = false;  // "View more" of the tool lists
    // The style of the next text box the add-text tool places (no text, no rectangle).
    TextBoxSpec new_text_format;
};

}  // namespace ts::ui
