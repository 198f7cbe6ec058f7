#pragma once
// Running a comparison of the chosen older document with the active one:
// the text and picture differences, their marks on both documents' pages,
// the comparison state, the Compare tab and the notice.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/compare_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Below this content width the two versions are not shown side by side.
inline constexpr float kSideBySideWidth = 1000.0f;
// Pictures are compared at this resolution.
inline constexpr float kCompareDpi = 72.0f;
inline constexpr Color32 kVisualMarkColour{240, 140, 26, 255};

// Whether two rectangles overlap or meet at an edge.
bool marks_touch(const std::array<float, 4>& a, const std::array<float, 4>& b);

// The marks of the newer document: each change's new-side boxes, then the
// picture differences that touch none of those text marks.
std::vector<CompareMark> newer_document_marks(std::span<const compare::TextChange> changes,
                                              std::span<const engine::DifferenceBox> visual);

// The marks of the older document: the old-side boxes of every change but
// insertions, then each picture difference that touches no mark before it.
std::vector<CompareMark> older_document_marks(std::span<const compare::TextChange> changes,
                                              std::span<const engine::DifferenceBox> visual);

// "The text is the same", "1 difference found" or "{n} differences found".
std::string compare_notice_text(std::size_t changes);

// Compares `old_choice` with the active tab's document; nothing without
// both. A failed text comparison is the notice and changes nothing else.
void run_compare(Documents& documents, CompareState& compare, Workspace& workspace,
                 NoticeState& notice, std::optional<DocumentId> old_choice, float content_width);

}  // namespace ts::ui
