#pragma once
// The Compare Files dialog's body: the older version chosen among the other
// open documents, the active document as the newer, and its footer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// A document offered as the older version.
struct CompareCandidate {
    DocumentId id = 0;
    std::string name;
};

// One per tab, in tab order, whose document is not the active tab's and is
// still open in the engine.
std::vector<CompareCandidate> compare_candidates(const Documents& documents);

// The remembered choice when it is a candidate, else the first candidate.
void keep_compare_choice(std::optional<DocumentId>& choice,
                         const std::vector<CompareCandidate>& candidates);

// The two rows "Old file:" with its choice box and "New file:".
void show_compare_files_grid(std::string_view new_name,
                             const std::vector<CompareCandidate>& candidates,
                             std::optional<DocumentId>& choice);

// The choice box's lines; true when the choice changed.
bool compare_old_file_choices(const std::vector<CompareCandidate>& candidates,
                              std::optional<DocumentId>& choice);

struct CompareAnswer {
    bool confirm = false;
    bool cancel = false;
};

// "Compare", greyed while nothing is chosen, and "Cancel", from the right.
CompareAnswer compare_cancel_footer(bool can_compare);

// The whole body; closes at once without a document tab.
CompareAnswer compare_files_body(const Documents& documents, std::optional<DocumentId>& choice,
                                 const ThemePalette& palette);

}  // namespace ts::ui
