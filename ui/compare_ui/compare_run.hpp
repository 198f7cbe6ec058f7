#pragma once
// Running a comparison of the chosen older document with the active one:
// the text and picture differences, their marks on both documents' pages,
// the comparison state, the Compare tab and the notice; and the report of
// the comparison shown.
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/compare_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/tool_run/tool_run.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/notices.hpp"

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

// What the Compare tab does once a comparison finishes: nothing more, or
// the button that asked for it when the documents had changed since the
// last one.
enum class CompareFollowUp : std::uint8_t { None, MarkDifferences, OpenReport };

struct CompareProgress {
    std::size_t done = 0;   // pages read or drawn
    std::size_t total = 0;  // pages to read and draw
};

struct CompareOutcome {
    std::expected<compare::TextDiff, engine::EngineError> diff;
    std::vector<engine::DifferenceBox> visual;
};

// A comparison running on its worker, with the two documents' edit counts
// when their pages were taken.
struct CompareJob {
    DocumentId older = 0;
    DocumentId newer = 0;
    std::uint64_t older_edits = 0;
    std::uint64_t newer_edits = 0;
    CompareFollowUp follow_up = CompareFollowUp::None;
    CompareProgress progress;  // as the last frame saw it
    bool cancelling = false;
    ToolRun<CompareProgress, CompareOutcome> run;
};

// Starts comparing `old_choice` with `new_choice` on a worker (a running
// comparison is dropped); nothing without both. `wake` asks for a frame
// from the worker.
void start_compare(Documents& documents, std::optional<CompareJob>& job, NoticeState& notice,
                   std::optional<DocumentId> old_choice, std::optional<DocumentId> new_choice,
                   CompareFollowUp follow_up, std::function<void()> wake);

// Whether the comparison shown is of the documents as they are now.
bool comparison_is_current(const Documents& documents, const CompareState& compare);

// Takes a finished comparison into `compare`: the marks of both documents,
// the Compare tab and the notice, side by side when `content_width` allows
// (a follow-up keeps the view as it was). A failed or stopped comparison is
// the notice and changes nothing else. Returns the follow-up to carry out.
std::optional<CompareFollowUp> poll_compare(Documents& documents, CompareState& compare,
                                            Workspace& workspace, NoticeState& notice,
                                            std::optional<CompareJob>& job, float content_width);

// "Comparing files…" with the share of pages done and Cancel while a
// comparison runs.
std::optional<ProgressNotice> compare_progress_notice(const std::optional<CompareJob>& job);

// The report of a comparison, made on a worker ("tessolan-compare"): a long
// list of changes takes longer than a frame to lay out. It keeps what names
// the comparison it was made from: the documents and their edit counts.
using CompareReportOutcome = std::expected<cos::SharedBytes, engine::EngineError>;
using CompareReportRun = ToolRun<std::monostate, CompareReportOutcome>;
struct CompareReportJob {
    DocumentId older = 0;
    DocumentId newer = 0;
    std::uint64_t older_edits = 0;
    std::uint64_t newer_edits = 0;
    CompareReportRun run;
};
struct CompareReportRuns {
    std::optional<CompareReportJob> current;  // the report that will open
    // Reports a newer one replaced, let go once they have ended.
    std::vector<CompareReportRun> dropped;
    // Called on the worker before it makes the report: tests hold it there.
    std::function<void()> worker_hook;
};

// Starts making the report of the comparison shown, from a copy of its
// changes and the documents' names (a report running is replaced).
void start_compare_report(const Documents& documents, const CompareState& compare,
                          CompareReportRuns& runs, std::function<void()> wake);

// Once a frame: the finished report's bytes, or why it could not be made,
// while the comparison it was made from is still the one shown and its
// documents are as they were compared; otherwise it is dropped. None while
// it runs.
std::optional<CompareReportOutcome> poll_compare_report(const Documents& documents,
                                                        const CompareState& compare,
                                                        CompareReportRuns& runs);

}  // namespace ts::ui
