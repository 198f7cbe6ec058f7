#pragma once
// "Recognize text" over pages of the active document: the plan is taken in
// the frame, the pages are drawn and recognized on a worker ("tessolan-ocr"),
// and the words are applied as one undo step when the frame finds the run
// ended, each page's words on the page that still is the one planned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ocr_job.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/ocr_ui/ocr_options.hpp"
#include "ui/ocr_ui/ocr_runs.hpp"

namespace ts::ui {

struct FileTransfers;

// What the recognition runs read and change.
struct OcrScope {
    EditScope edit;  // its documents are the ones recognized
    OcrOptions& options;
    OcrRuns& runs;
    FileTransfers& transfers;
};

using OcrPagesReporter = ToolRunReporter<OcrCount, OcrPagesOutcome>;

// The dialog's choices as the engine takes them.
engine::OcrOptions ocr_engine_options(const OcrOptions& options);

// The pages (0-based) the dialog's page choice names: none for all pages,
// the current page, or From to To within the document.
std::vector<std::uint64_t> ocr_chosen_pages(const OcrOptions& options, std::uint64_t current_page,
                                            std::uint64_t page_count);

// Starts a run over the active tab's document with the dialog's choices,
// unless one is running ("Text recognition is already running") or the
// document can't be edited (the engine's reason).
void start_text_recognition(const OcrScope& scope);

// The worker: loads the page step, then recognizes the planned pages in
// order, reporting before each; stops with "cancelled" when told to stop.
OcrPagesOutcome run_text_recognition(const engine::OcrPlan& plan, const OcrStepLoader& load_step,
                                     const OcrPagesReporter& report);

// "Recognizing text… page {d} of {t}".
std::string ocr_page_progress_text(const OcrCount& count);

// "Recognized {n} words on {n} pages", then the pages that had text or
// could not be recognized, then those that changed while the run went on.
std::string ocr_result_message(const std::vector<engine::PageOcrResult>& results,
                               std::uint64_t words);

// Once a frame: the many-files run first, then the page run; while either
// goes on its progress notice and another frame within 200 ms.
void poll_text_recognition(const OcrScope& scope);

}  // namespace ts::ui
