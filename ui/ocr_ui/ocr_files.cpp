/*
 * Makes searchable copies of several files in three stages: start_ocr_files takes the files and
 * asks for a folder, start_ocr_files_run hands a job to a worker, and poll_ocr_files brings
 * progress and the final message to the notice. The worker shares only the run's progress and
 * result with the interface, and files_run being set is what marks a run as going on. Polling has
 * to continue until the result is taken, since that is what clears files_run and lets another run
 * start.
 */
#include "ui/ocr_ui/ocr_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "base/utf8.hpp"
#include "engine/save_session.hpp"
#include "render/pdf_open_error.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/output_names.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/ocr_ui/ocr_run.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr double kOcrFilesRepaintSeconds = 0.2;

// The name a copy is written under: the input's own file name.
std::string ocr_copy_name(const std::string& name) {
    // Only the last path part is kept, so "/somewhere/a.pdf" becomes "a.pdf" and the copy can't
    // land outside the chosen folder. A path ending in a slash has no last part and gives
    // "file.pdf".
    std::string file = base::utf8_lossy(std::filesystem::path(name).filename().string());
    return file.empty() || file == "." || file == ".." ? std::string("file.pdf") : file;
}

// What is to be written for one file. With no words, the bytes are the input's own, shared and not
// copied.
struct RecognizedFile {
    cos::SharedBytes bytes;
    std::uint64_t words = 0;
};

// One file opened, recognized and saved in an engine of its own; the bytes
// to write, or why not.
std::expected<RecognizedFile, std::string> recognize_one_file(const ActionInputFile& input,
                                                              const engine::OcrOptions& options,
                                                              const OcrPageStep& step) {
    // The engine is local, so the file's session goes with it on every way out.
    engine::Engine engine;
    auto opened = load_document_bytes(engine, input.name, std::nullopt, input.bytes, std::nullopt);
    if (!opened) return std::unexpected(render::pdf_open_error_text(opened.error()));
    const engine::DocumentId id = engine::add_session(engine, std::move(*opened));
    const engine::Session& session = *engine::find_session(engine, id);
    // A file can open for viewing and still have no editable document; the session then carries
    // the reason.
    if (!session.document)
        return std::unexpected(session.edit_error.value_or("the document can't be edited"));
    const auto plan = engine::plan_ocr_pages(engine, id, {}, options);
    if (!plan) return std::unexpected(std::string("the document could not be read"));
    render::PageRenderer renderer = engine::new_plan_renderer(*plan);
    std::vector<engine::PageOcrResult> results;
    // Pages go through the step one after another with one renderer. Results that carry an error
    // are passed on as well.
    for (const std::uint64_t page : plan->chosen) results.push_back(step(*plan, page, renderer));
    const auto applied = engine::apply_ocr_results(engine, id, results);
    if (!applied) return std::unexpected(engine::engine_error_text(applied.error()));
    // Without any new word there is nothing to save, so the copy is the input byte for byte.
    if (*applied == 0) return RecognizedFile{input.bytes, 0};
    auto saved = engine::save_incremental(engine, id);
    if (!saved) return std::unexpected(engine::engine_error_text(saved.error()));
    // The saved bytes have to open again before they are handed back; otherwise the file counts as
    // failed and nothing is written for it.
    if (auto reopened = engine::verify_reopen(engine, id, *saved); !reopened)
        return std::unexpected(engine::engine_error_text(reopened.error()));
    return RecognizedFile{std::move(*saved), *applied};
}

std::string ocr_files_message(std::uint64_t words, std::uint64_t written,
                              const std::vector<std::string>& failures) {
    // Only the number of files picks the wording: 1 takes the singular text, while 0 takes the
    // plural, as in "Recognized 0 words in 0 files".
    const std::string message =
        written == 1
            ? fill_placeholders(tr("Recognized {w} words in 1 file"),
                                {{"w", std::to_string(words)}})
            : fill_placeholders(tr("Recognized {w} words in {n} files"),
                                {{"w", std::to_string(words)}, {"n", std::to_string(written)}});
    if (failures.empty()) return message;
    return fill_placeholders(
        tr("{recognized}; failed: {list}"),
        {{"recognized", message}, {"list", fmt::format("{}", fmt::join(failures, "; "))}});
}

}  // namespace

void start_ocr_files(const OcrScope& scope, std::vector<ReadFile> files) {
    if (scope.runs.files_run)
        return set_notice(scope.edit.notice, "Text recognition is already running");
    if (files.empty()) return;
    // The options are taken now and travel with the pick, so changes made while the folder dialog
    // is open don't reach this run.
    OcrFolderPick pick{ocr_engine_options(scope.options), {}};
    for (ReadFile& file : files) {
        // The bytes are moved behind a shared pointer, so later copies of the list don't duplicate
        // file contents.
        pick.files.push_back(
            {std::move(file.name), std::make_shared<const cos::Bytes>(std::move(file.bytes))});
    }
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Choose a folder for the searchable files"));
    start_file_dialog(scope.transfers, scope.edit.notice, scope.edit.shell, std::move(request), {},
                      std::move(pick));
}

void on_ocr_folder_chosen(const OcrScope& scope, OcrFolderPick pick,
                          const std::vector<std::string>& folders) {
    if (folders.empty()) return;
    start_ocr_files_run(scope, std::move(pick.files), std::move(pick.options), folders.front());
}

void start_ocr_files_run(const OcrScope& scope, std::vector<ActionInputFile> files,
                         engine::OcrOptions options, std::string folder) {
    // Checked again here because another run may have started while the folder dialog was open.
    if (scope.runs.files_run)
        return set_notice(scope.edit.notice, "Text recognition is already running");
    // Counted before the files are moved into the job, which leaves the vector unusable for this.
    const std::uint64_t total = files.size();
    // The language is held by pointer, so it has to outlive the run.
    OcrFilesJob job{std::move(files), std::move(options), std::move(folder), &current_language(),
                    scope.runs.load_step};
    scope.runs.files_run = start_tool_run<OcrCount, std::string>(
        "tessolan-ocr-files",
        [job = std::move(job)](const OcrFilesReporter& report) {
            return run_ocr_files(job, report);
        },
        // A worker that cannot start or stops on a fault still ends the run.
        [](const std::string& e) { return ocr_files_message(0, 0, {e}); },
        repaint_from_worker(scope.edit.shell));
    {
        // The worker may already be reporting, hence the lock. A total of 0 means it has not
        // reported yet; filling it in lets the first notice say "file 1 of 3" and not "file 1 of
        // 1", and a count already reported is left alone.
        const std::lock_guard lock(scope.runs.files_run->shared->control.mutex);
        if (scope.runs.files_run->shared->progress.total == 0)
            scope.runs.files_run->shared->progress.total = total;
    }
    poll_text_recognition(scope);
}

std::string run_ocr_files(const OcrFilesJob& job, const OcrFilesReporter& report) {
    if (job.language != nullptr) set_current_language(*job.language);
    const std::uint64_t total = job.files.size();
    // The step is loaded once for all files. If that fails, no file is opened and the reason
    // becomes the only failure.
    auto step = job.load_step();
    if (!step) return ocr_files_message(0, 0, {step.error()});
    std::uint64_t words = 0;
    std::uint64_t written = 0;
    std::vector<std::string> failures;
    // Names used in this run, passed to each write so that two inputs called b.pdf end up as
    // "b.pdf" and "b (2).pdf".
    std::set<std::string> used;
    for (std::uint64_t i = 0; i < total; ++i) {
        // False only when the program is closing: the rest is left undone.
        if (!report({i, total})) break;
        const ActionInputFile& input = job.files[i];
        const std::string name = ocr_copy_name(input.name);
        std::optional<std::string> failure;
        // An exception is turned into this file's failure, so the files after it still get their
        // turn.
        try {
            auto recognized = recognize_one_file(input, job.options, *step);
            if (!recognized) {
                // The write is tried only after recognition succeeded, and words and files are
                // counted only after the write, so the totals describe copies that exist.
                failure = std::move(recognized.error());
            } else if (auto put = write_to_free_name(job.folder, name, *recognized->bytes, used);
                       !put) {
                failure = put.error().no_name ? std::string(tr("every numbered name is taken"))
                                              : put.error().text;
            } else {
                words += recognized->words;
                ++written;
            }
        } catch (...) {
            failure = current_exception_text();
        }
        if (failure) failures.push_back(name + ": " + *failure);
    }
    report({total, total});
    return ocr_files_message(words, written, failures);
}

std::string ocr_files_progress_text(const OcrCount& count) {
    // The done count is of finished files, so the one being worked on is one more: {0, 3} shows 1
    // of 3. The final {3, 3} is capped at 3 of 3, and a total of 0 is shown as 1.
    const std::uint64_t total = std::max<std::uint64_t>(count.total, 1);
    const std::uint64_t shown = std::min(count.done + 1, total);
    return fill_placeholders(tr("Recognizing text… file {d} of {t}"),
                             {{"d", std::to_string(shown)}, {"t", std::to_string(total)}});
}

void poll_ocr_files(const OcrScope& scope) {
    if (!scope.runs.files_run) return;
    auto taken = take_tool_run_state(*scope.runs.files_run);
    if (taken.result) {
        // The result has been moved out into a local, so the run can be dropped first; later polls
        // then return at once and leave the final notice alone.
        scope.runs.files_run.reset();
        return set_notice_text(scope.edit.notice, std::move(*taken.result));
    }
    std::string text = ocr_files_progress_text(taken.progress);
    // The notice is set only when its text differs. If another message replaced it during the run,
    // the next poll puts the progress back.
    if (scope.edit.notice.notice != text) set_notice_text(scope.edit.notice, std::move(text));
    if (scope.edit.shell) scope.edit.shell->request_repaint_after(kOcrFilesRepaintSeconds);
}

}  // namespace ts::ui
