/*
 * Runs text recognition over a document's pages without holding up the frames.
 * start_text_recognition plans the pages in the frame and hands the plan to a worker, which loads
 * the recognizer and goes through the pages in run_text_recognition. The frame and the worker meet
 * in the tool run's shared progress and result, which are guarded by a mutex.
 * poll_text_recognition, called once a frame, shows the progress and, once there is a result,
 * applies the words to the document and reports the counts. runs.page_run is set from the start
 * until a poll takes the result, and while it is set no second page run starts.
 */
#include "ui/ocr_ui/ocr_run.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/ocr_ui/ocr_files.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr double kOcrRepaintSeconds = 0.2;
constexpr std::string_view kOcrRunning = "Text recognition is already running";

// Every tab that shows the document is drawn again from its pages.
void refresh_recognized_tabs(Documents& documents, engine::DocumentId id) {
    // The document may have no session any more, and then there is nothing to draw again.
    const engine::Session* session = session_of(documents, id);
    if (!session) return;
    for (DocumentTab& tab : documents.tabs) {
        if (tab.document_id == id) refresh_tab_after_edit(tab, session_pages(*session));
    }
}

// Ends a successful run in the frame: writes the words into the document, redraws its tabs and
// tells the user the counts.
void finish_page_run(const OcrScope& scope, engine::DocumentId id,
                     std::vector<engine::PageOcrResult> results) {
    const auto applied = engine::apply_ocr_results(scope.edit.documents.engine, id, results,
                                                   engine::SignatureRecheck::Later);
    // The signatures were left to be checked later, so the check is handed over here, before the
    // error return, whether or not the words could be applied.
    hand_over_signature_check(scope.edit, id);
    if (!applied) return set_notice_display(scope.edit.notice, applied.error());
    // With no words added the pages look as before, so the tabs are left alone.
    if (*applied > 0) refresh_recognized_tabs(scope.edit.documents, id);
    // Built after the words are applied, because applying them is what marks the results whose
    // page has changed.
    std::string message = ocr_result_message(results, *applied);
    base::logf(base::LogLevel::info, "tessolan::ocr", "text recognition: {}", message);
    set_notice_text(scope.edit.notice, std::move(message));
}

void poll_page_run(const OcrScope& scope) {
    if (!scope.runs.page_run) return;
    // A signed copy or a save being made replaces the document when done:
    // the words wait, and land on the new one instead of going with it. They
    // wait for the document's edits too, and go onto the pages they leave.
    const engine::DocumentId document = scope.runs.page_run->document;
    // Comes before the state is taken: a result is handed out once, so taking it here and then
    // waiting would lose the words.
    if (document_being_replaced(scope.edit, document) ||
        edit_of_document_pending(scope.edit.editing.running_edit, document))
        return;
    auto taken = take_tool_run_state(scope.runs.page_run->worker);
    if (!taken.result) {
        std::string text = ocr_page_progress_text(taken.progress);
        // The same text is left alone, so its display time runs on.
        if (scope.edit.notice.notice != text) set_notice_text(scope.edit.notice, std::move(text));
        // Without input no new frame might come, so one is asked for to keep the progress moving.
        // There may be no shell, as in a test.
        if (scope.edit.shell) scope.edit.shell->request_repaint_after(kOcrRepaintSeconds);
        return;
    }
    // The run is over whether it succeeded or failed, so a new one may start. The document's id
    // was copied above because it goes away with the run.
    scope.runs.page_run.reset();
    // There are two layers: the optional says whether the worker has ended, the expected inside it
    // whether it succeeded. A failure's text becomes the notice.
    if (!*taken.result) return set_notice_text(scope.edit.notice, taken.result->error());
    finish_page_run(scope, document, std::move(**taken.result));
}

}  // namespace

std::expected<OcrPageStep, std::string> load_recognition_step() {
    auto loaded = ocr::load_ocr_engine();
    if (!loaded) return std::unexpected(std::move(loaded.error()));
    // The step owns the loaded recognizer, so the models are loaded once for a run and stay loaded
    // as long as the step lives.
    return [recognizer = std::move(*loaded)](const engine::OcrPlan& plan, std::uint64_t page,
                                             render::PageRenderer& renderer) {
        return engine::recognize_planned_page(plan, page, renderer, *recognizer);
    };
}

engine::OcrOptions ocr_engine_options(const OcrOptions& options) {
    // The last value is turned round: the dialog asks whether to include pages with text, the
    // engine whether to skip them.
    return {options.ocr_language, static_cast<float>(options.ocr_dpi),
            !options.ocr_also_text_pages};
}

std::vector<std::uint64_t> ocr_chosen_pages(const OcrOptions& options, std::uint64_t current_page,
                                            std::uint64_t page_count) {
    switch (options.ocr_page_choice) {
        case OcrPageChoice::CurrentPage:
            return {current_page};
        case OcrPageChoice::Range: {
            std::vector<std::uint64_t> pages;
            // From is 1-based, and 0 is treated as 1, since subtracting from an unsigned 0 would
            // wrap to a huge number.
            const std::uint64_t first = options.ocr_from > 0 ? options.ocr_from - 1 : 0;
            // Pages past the end are left out, so a huge To makes no huge list.
            const std::uint64_t end = std::min(options.ocr_to, page_count);
            // To is 1-based and included, which makes it the 0-based end. From 3 to 5 gives pages
            // 2, 3 and 4; from 9 to 400 in a document of 10 gives 8 and 9.
            for (std::uint64_t page = first; page < end; ++page) pages.push_back(page);
            return pages;
        }
        // The engine takes an empty list as the whole document.
        case OcrPageChoice::AllPages:
        default:
            return {};
    }
}

void start_text_recognition(const OcrScope& scope) {
    Documents& documents = scope.edit.documents;
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    // Checked before planning, so the running recognition goes on untouched and just the notice
    // changes.
    if (scope.runs.page_run) return set_notice(scope.edit.notice, kOcrRunning);
    const engine::DocumentId id = tab->document_id;
    const engine::Session* session = session_of(documents, id);
    if (!session) return;
    // A session without an editable document could not take the words, so the run is refused
    // before any work is done.
    if (!session->document) {
        return set_notice_text(scope.edit.notice,
                               session->edit_error.value_or("the document can't be edited"));
    }
    const std::vector<std::uint64_t> pages =
        ocr_chosen_pages(scope.options, tab->view.current_page, session_pages(*session).size());
    auto plan =
        engine::plan_ocr_pages(documents.engine, id, pages, ocr_engine_options(scope.options));
    if (!plan) return;
    // Read now, because the plan is moved into the worker's function below.
    const std::uint64_t total = plan->chosen.size();
    // The worker gets the plan and a copy of the load step, so it reads neither the options nor
    // the runs while the frames go on changing them. The second function turns an error text into
    // a failed outcome.
    auto worker = start_tool_run<OcrCount, OcrPagesOutcome>(
        "tessolan-ocr",
        [plan = std::move(*plan), load = scope.runs.load_step](const OcrPagesReporter& report) {
            return run_text_recognition(plan, load, report);
        },
        [](std::string text) { return OcrPagesOutcome(std::unexpected(std::move(text))); },
        repaint_from_worker(scope.edit.shell));
    {
        // The count shows before the worker's first report.
        const std::lock_guard lock(worker.shared->control.mutex);
        // A total the worker has already reported is kept. Left at 0, the first notice would read
        // "page 1 of 1" whatever the plan.
        if (worker.shared->progress.total == 0) worker.shared->progress.total = total;
    }
    scope.runs.page_run = OcrPageRun{std::move(worker), id};
    // Polls at once, so the progress notice appears with the start and not a frame later.
    poll_text_recognition(scope);
}

OcrPagesOutcome run_text_recognition(const engine::OcrPlan& plan, const OcrStepLoader& load_step,
                                     const OcrPagesReporter& report) {
    // Loading happens here on the worker, so slow model files don't stall the frames.
    auto step = load_step();
    if (!step) return std::unexpected(std::move(step.error()));
    // One renderer serves the whole run.
    render::PageRenderer renderer = engine::new_plan_renderer(plan);
    const std::uint64_t total = plan.chosen.size();
    std::vector<engine::PageOcrResult> results;
    for (std::uint64_t i = 0; i < total; ++i) {
        // The reporter answers false when the run is to stop. That is asked between pages, so a
        // page in work is finished first, and the results so far are dropped.
        if (!report({i, total})) return std::unexpected(std::string("cancelled"));
        const std::uint64_t page = plan.chosen[i];
        // A number beyond the planned pages gets no result, so it is missing from the counts in
        // the message too.
        if (page >= plan.pages.size()) continue;
        results.push_back((*step)(plan, page, renderer));
    }
    report({total, total});
    return results;
}

std::string ocr_page_progress_text(const OcrCount& count) {
    const std::uint64_t total = std::max<std::uint64_t>(count.total, 1);
    // `done` counts finished pages, so the one in work is the next: 0 of 3 shows page 1 of 3. The
    // last report, 3 of 3, would show page 4 and is held at 3.
    const std::uint64_t shown = std::min(count.done + 1, total);
    return fill_placeholders(tr("Recognizing text… page {d} of {t}"),
                             {{"d", std::to_string(shown)}, {"t", std::to_string(total)}});
}

std::string ocr_result_message(const std::vector<engine::PageOcrResult>& results,
                               std::uint64_t words) {
    std::uint64_t ok = 0;
    std::uint64_t changed = 0;
    // A changed page counts as changed even if it has an error as well. Each result raises at most
    // one counter, so the subtraction below can't go under zero.
    for (const engine::PageOcrResult& result : results) {
        if (result.page_changed)
            ++changed;
        else if (!result.error)
            ++ok;
    }
    // What is left are the results with an error. Of three results with one changed and none
    // failed, `ok` is 2 and this is 0.
    const std::uint64_t other = results.size() - ok - changed;
    std::string message =
        fill_placeholders(tr("{words} on {pages}"),
                          {{"words", plural(words, "Recognized {n} word", "Recognized {n} words")},
                           {"pages", plural(ok, "{n} page", "{n} pages")}});
    if (other > 0) {
        // The sentence so far goes in as a placeholder, so a translation can put the addition
        // before or after it.
        message = fill_placeholders(plural(other, "{recognized}; {n} page already had text",
                                           "{recognized}; {n} pages already had text"),
                                    {{"recognized", message}});
    }
    if (changed > 0) {
        message = fill_placeholders(
            plural(changed, "{recognized}; {n} page changed meanwhile and got no words",
                   "{recognized}; {n} pages changed meanwhile and got no words"),
            {{"recognized", message}});
    }
    return message;
}

void poll_text_recognition(const OcrScope& scope) {
    poll_ocr_files(scope);
    poll_page_run(scope);
}

}  // namespace ts::ui
