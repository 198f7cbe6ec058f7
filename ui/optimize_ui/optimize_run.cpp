/*
 * Runs the optimizer on a worker and carries its result to a saved file. start_optimization checks
 * the preconditions, builds the job and stores the run in the OptimizeState; poll_optimization
 * then turns the worker's shared state into a progress notice, or passes the outcome to
 * finish_optimization. That opens a save dialog which carries the copy's bytes along, and
 * write_optimized_copy writes them once a path is chosen. The state's run marks a run in progress:
 * while it is set, a second start is refused.
 */
#include "ui/optimize_ui/optimize_run.hpp"

#include <fmt/format.h>

#include <cmath>
#include <numeric>
#include <variant>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/save_bytes.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/formatting.hpp"

namespace ts::ui {

namespace {

using Reporter = ToolRunReporter<OptimizeProgress, engine::OptimizationOutcome>;

// Indexed by the phase number from optimize_progress_of, as is kPhaseFractions, so the two tables
// and that function must keep the same order and length. Only entry 2 has placeholders.
constexpr const char* kPhaseTexts[] = {
    "Optimizing… removing user data",        "Optimizing… merging image fragments",
    "Optimizing… image {d} of {t}",          "Optimizing… cleaning up",
    "Optimizing… merging identical objects", "Optimizing… writing the copy",
};
// Where the bar stands in each phase. For images the notice computes its own value from 0.05 up to
// 0.8, the point where cleaning up goes on.
constexpr float kPhaseFractions[] = {0.0f, 0.03f, 0.05f, 0.8f, 0.85f, 0.9f};

void optimize_failed(NoticeState& notice, const std::string& text) {
    set_notice_text(notice,
                    fill_placeholders(tr("Couldn't optimize the file: {e}"), {{"e", text}}));
}

// Handed to start_tool_run to turn the text of a failure, such as an exception thrown by the
// optimizer, into an ordinary outcome that the poll can report.
engine::OptimizationOutcome failed_run(std::string text) {
    return engine::fail(engine::EngineError::Kind::Optimize, std::move(text));
}

// "; 3 images optimized, 2 items discarded", or nothing.
std::string advanced_detail(const engine::OptimizationResult& result) {
    std::vector<std::string> parts;
    const std::uint64_t images =
        result.report.images_downsampled + result.report.images_recompressed;
    if (images > 0) parts.push_back(plural(images, "{n} image optimized", "{n} images optimized"));
    std::uint64_t discarded = 0;
    for (const redact::HiddenInfoCount& removed : result.sanitized) discarded += removed.count;
    if (discarded > 0)
        parts.push_back(plural(discarded, "{n} item discarded", "{n} items discarded"));
    if (parts.empty()) return {};
    // The leading separator is there because the saved notice puts this text directly after its
    // closing parenthesis.
    return "; " + fmt::format("{}", fmt::join(parts, ", "));
}

// "a.b.pdf" gives "a.b"; a name without a dot comes back whole.
std::string before_last_dot_of(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The optimizer's own phases arrive as a variant inside the engine's, hence the nested visit. A
// phase added to either variant needs a handler here, and its number needs an entry in both phase
// tables.
OptimizeProgress optimize_progress_of(const engine::OptimizePhase& phase) {
    return std::visit(base::Overloaded{
                          [](const engine::RemovingUserData&) {
                              return OptimizeProgress{0, 0, 0};
                          },
                          [](const optimize::OptimizeProgress& inner) {
                              return std::visit(
                                  base::Overloaded{
                                      [](const optimize::MergingFragmentsProgress&) {
                                          return OptimizeProgress{1, 0, 0};
                                      },
                                      [](const optimize::ImagesProgress& images) {
                                          return OptimizeProgress{2, images.done, images.total};
                                      },
                                      [](const optimize::CleaningUpProgress&) {
                                          return OptimizeProgress{3, 0, 0};
                                      },
                                  },
                                  inner);
                          },
                          [](const engine::MergingIdenticalObjects&) {
                              return OptimizeProgress{4, 0, 0};
                          },
                          [](const engine::WritingCopy&) {
                              return OptimizeProgress{5, 0, 0};
                          },
                      },
                      phase);
}

ProgressNotice optimize_progress_notice(const OptimizeProgress& progress, bool cancelling) {
    // Keeps the index inside the two tables, whose last entry is 5.
    const std::size_t phase = std::min<std::size_t>(progress.phase, 5);
    ProgressNotice notice;
    notice.fraction = kPhaseFractions[phase];
    if (phase == 2) {
        const std::uint64_t total = progress.total == 0 ? 1 : progress.total;
        // done counts finished images, so the one being worked on is done + 1: 1 of 4 shows "image
        // 2 of 4". The cap keeps 4 of 4 from showing "image 5 of 4".
        const std::uint64_t shown = std::min(total, progress.done + 1);
        // With 1 of 4 done this is 0.05 + 0.75 × 1/4 = 0.2375. A total of zero gets the end value
        // 0.8 instead of a division by zero.
        notice.fraction =
            progress.total == 0
                ? 0.8f
                : 0.05f + 0.75f * static_cast<float>(std::min(progress.done, progress.total)) /
                              static_cast<float>(progress.total);
        const std::string t = std::to_string(total);
        const std::string d = std::to_string(shown);
        notice.message = fill_placeholders(tr(kPhaseTexts[phase]), {{"d", d}, {"t", t}});
    } else {
        notice.message = tr(kPhaseTexts[phase]);
    }
    // Only the text changes; the bar stays where the last report left it.
    if (cancelling) notice.message = tr("Cancelling…");
    notice.cancellable = !cancelling;
    return notice;
}

// The reporter's answer is passed back to the optimizer: false tells it to stop, which is how a
// cancel reaches the worker.
bool report_optimize_progress(const Reporter& report, const engine::OptimizePhase& phase) {
    return report(optimize_progress_of(phase));
}

engine::OptimizationOutcome run_optimization_worker(engine::OptimizeJob job,
                                                    const Optimizer& optimizer,
                                                    const Reporter& report) {
    // The reporter is captured by reference, so the optimizer may call this function only until it
    // returns.
    return optimizer(std::move(job), [&report](const engine::OptimizePhase& phase) {
        return report_optimize_progress(report, phase);
    });
}

void start_optimization(const EditScope& edit, const OptimizeScope& scope, OptimizeKind kind,
                        const optimize::OptimizeSettings& options,
                        const std::vector<std::uint8_t>& discard) {
    // This comes before the job is built, so that the text still being edited is part of the
    // document the job is made from.
    if (!commit_pending_text_edit(edit)) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    if (scope.state.run) return set_notice(scope.notice, "Optimization is already running");
    const engine::DocumentId document = tab->document_id;
    // A signed file is not rewritten, and its verdicts may still be read by
    // the open's worker: the interface does not wait for them.
    if (const engine::Session* session = session_of(scope.documents, document);
        session && !session->signatures.ready())
        return set_notice(scope.notice,
                          "Still checking this document's signatures. Try again in a moment.");
    // The job is built here and not on the worker, so a document that cannot be rewritten is
    // reported at once and no run is recorded.
    auto job = engine::optimize_save_options(scope.documents.engine, document, options, discard);
    if (!job) return finish_optimization(scope, document, kind, std::unexpected(job.error()), {});
    // A weak pointer, so that the worker does not keep the shell alive. Without a shell the lock
    // fails and no repaint is requested.
    std::weak_ptr<ShellContext> shell = scope.shell;
    scope.state.run =
        OptimizeRun{start_tool_run<OptimizeProgress, engine::OptimizationOutcome>(
                        "tessolan-optimize",
                        [job = std::move(*job),
                         optimizer = scope.state.optimizer](const Reporter& report) mutable {
                            // The job is moved out of the capture, so this function can run only
                            // once. The optimizer is the run's own copy: replacing the one in the
                            // state affects later runs only.
                            return run_optimization_worker(std::move(job), optimizer, report);
                        },
                        failed_run,
                        [shell] {
                            if (const auto context = shell.lock()) context->request_repaint();
                        }),
                    document, kind};
    // Puts up the progress notice in this same call instead of leaving it to the next frame.
    poll_optimization(scope);
}

void start_reduce_file_size(const EditScope& edit, const OptimizeScope& scope) {
    optimize::OptimizeSettings standard;
    apply_optimize_preset(standard, optimize::OptimizePreset::Standard);
    start_optimization(edit, scope, OptimizeKind::Reduce, standard, {});
}

void poll_optimization(const OptimizeScope& scope) {
    if (!scope.state.run) return;
    auto taken = take_tool_run_state(scope.state.run->worker);
    if (!taken.result) {
        scope.progress = optimize_progress_notice(taken.progress, taken.cancelling);
        // Without this request an interface with no input might draw no further frame, and the
        // progress would stand still.
        if (scope.shell) scope.shell->request_repaint_after(0.05);
        return;
    }
    const engine::DocumentId document = scope.state.run->document;
    const OptimizeKind kind = scope.state.run->kind;
    // The document and kind are copied out above because the reset destroys the run. It comes
    // before the outcome is reported, so each of the ways out below leaves the state ready for a
    // new start.
    scope.state.run.reset();
    scope.progress.reset();
    const engine::OptimizationOutcome& outcome = *taken.result;
    // A cancel arrives as an error of its own kind and must be caught here, or finish_optimization
    // would report it as a failure.
    if (!outcome && outcome.error().kind() == engine::EngineError::Kind::Cancelled)
        return set_notice(scope.notice, "Optimization cancelled");
    const std::string detail =
        outcome && kind == OptimizeKind::Advanced ? advanced_detail(*outcome) : std::string();
    finish_optimization(scope, document, kind, outcome, detail);
}

void cancel_optimization(OptimizeState& state) {
    // This only asks: the run stays in the state until the worker has stopped and a poll takes its
    // outcome.
    request_optimization_cancel(optimization_cancel(state));
}

OptimizationCancel* optimization_cancel(OptimizeState& state) {
    // The flag belongs to the run's shared record, so ask for it when it is needed instead of
    // keeping the pointer beyond the run.
    return state.run ? &state.run->worker.shared->control : nullptr;
}

void finish_optimization(const OptimizeScope& scope, engine::DocumentId document, OptimizeKind kind,
                         const engine::OptimizationOutcome& outcome, const std::string& detail) {
    // Looked up by the id noted at the start, since another tab may be active by now.
    const engine::Session* session = session_of(scope.documents, document);
    if (!session) return;  // closed while it ran: nobody waits for the copy
    if (!outcome) return optimize_failed(scope.notice, engine::engine_error_text(outcome.error()));
    const std::uint64_t before = session->file_bytes->size();
    const std::uint64_t after = outcome->bytes->size();
    // An equal size counts as no gain. An Advanced copy goes on to the dialog even when it is
    // larger.
    if (kind == OptimizeKind::Reduce && after >= before) {
        return set_notice_text(
            scope.notice,
            fill_placeholders(tr("This file is already as small as it can be made ({size}). No "
                                 "copy was saved."),
                              {{"size", byte_size_text(before)}}));
    }
    FileDialogRequest request;
    request.kind = FileDialogKind::SaveFile;
    request.options.filters = {{"PDF", {"pdf"}}};
    // "ledger.pdf" is offered as "ledger (reduced).pdf" or "ledger (optimized).pdf".
    request.options.suggested_name = before_last_dot_of(session->file_name) + " (" +
                                     (kind == OptimizeKind::Reduce ? "reduced" : "optimized") +
                                     ").pdf";
    // The dialog may be answered much later, so the sizes, the detail and the bytes travel with it
    // and saving needs no open document.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      PendingOptimizedCopy{detail, before, after, outcome->bytes});
}

void save_optimized_copy_to_chosen_path(const PendingOptimizedCopy& pending, NoticeState& notice,
                                        const std::vector<std::string>& chosen_paths) {
    if (chosen_paths.empty()) return;
    write_optimized_copy(pending, notice, base::utf8_lossy(chosen_paths.front()));
}

void write_optimized_copy(const PendingOptimizedCopy& pending, NoticeState& notice,
                          const std::string& path_text) {
    if (auto written = save_bytes_atomically(path_text, *pending.bytes); !written) {
        return set_notice_text(
            notice, fill_placeholders(tr("Couldn't write {path}: {e}"),
                                      {{"path", path_text}, {"e", written.error().message()}}));
    }
    const std::string before = byte_size_text(pending.before);
    const std::string after = byte_size_text(pending.after);
    // Inside this branch pending.before is above zero, so the division holds. Going from 1000 to
    // 400 bytes gives 60%; a tiny gain such as 1000 to 996 rounds to "0% smaller".
    if (pending.after < pending.before) {
        const double saved =
            (1.0 - static_cast<double>(pending.after) / static_cast<double>(pending.before)) *
            100.0;
        const std::string pct = fmt::format("{:.0f}", std::round(saved));
        return set_notice_text(
            notice,
            fill_placeholders(tr("Saved {place}: {before} → {after} ({pct}% smaller){detail}"),
                              {{"place", path_text},
                               {"before", before},
                               {"after", after},
                               {"pct", pct},
                               {"detail", pending.detail}}));
    }
    // Advanced copies end here when they gained nothing; finish_optimization has already turned
    // away such Reduce copies.
    set_notice_text(notice,
                    fill_placeholders(tr("Saved {place}: {before} → {after} (not smaller){detail}"),
                                      {{"place", path_text},
                                       {"before", before},
                                       {"after", after},
                                       {"detail", pending.detail}}));
}

}  // namespace ts::ui
