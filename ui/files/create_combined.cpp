/*
 * Joins several files into one PDF on a worker and opens the result as a new tab. Both entry
 * points wrap their input in a callback that yields the i-th file, so the joining loop is the same
 * for paths and for bytes already in memory. A started run is pushed to the back of the caller's
 * list and comes off again in poll_combined_creations, which turns its outcome into a tab or a
 * notice. Progress and Cancel speak for the front of that list.
 */
#include "ui/files/create_combined.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <utility>

#include "engine/derived_documents.hpp"
#include "engine/source_documents.hpp"
#include "organize/combine.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/tool_run/count_progress.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kCouldNotCreate = "Couldn't create a PDF: {e}";

using CombinedReporter = ToolRunReporter<ToolRunCount, CombinedOutcome>;

// The i-th file, or the notice that ends the run.
using NextCombinedFile = std::function<std::expected<ReadFile, CombinedRefusal>(std::size_t)>;

// Cuts at the last dot only: "a.b.txt" gives "a.b", "notes" stays whole and ".txt" gives an empty
// stem. The result points into `name`, which must outlive it.
std::string_view combined_stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// `english` is kept as a view until the run is polled, so it has to be a literal or a constant.
// The name stays empty because the templates passed here have no {name}.
CombinedOutcome refused(std::string_view english, std::string e) {
    return {std::nullopt, CombinedRefusal{english, "", std::move(e)}};
}

// On the worker, with an engine of its own.
CombinedOutcome combine(engine::Engine& engine, std::size_t count, const NextCombinedFile& next,
                        const CombinedReporter& report) {
    organize::Combiner combiner(false);
    CombinedPdf made;
    for (std::size_t i = 0; i < count; ++i) {
        // Reported before file i is read, so the number shown is of files done with: two files
        // start at 0 of 2. False means the run was cancelled, and what was joined so far is
        // dropped.
        if (!report({i, count})) return {};
        // Each index is asked for once, in rising order. The overload for files in memory relies
        // on this, as it gives each file away.
        std::expected<ReadFile, CombinedRefusal> file = next(i);
        if (!file) return {std::nullopt, std::move(file.error())};
        auto bytes = std::make_shared<const cos::Bytes>(std::move(file->bytes));
        auto pdf = engine::load_file_as_pdf(engine, file->name, bytes);
        // Only a failed conversion leaves a file out. One that converts but then cannot be opened
        // or appended ends the whole run with a refusal.
        if (!pdf) {
            made.left_out.push_back(std::move(file->name));
            continue;
        }
        // Points into file->name, which is still intact on this path and lives until the end of
        // the loop pass.
        const std::string_view stem = combined_stem(file->name);
        auto source = engine::open_source_bytes(stem, pdf->second, std::nullopt);
        if (!source) return refused(kCouldNotCreate, source.error().message());
        if (auto appended = organize::append_document_pages(combiner, stem, *source, std::nullopt);
            !appended)
            return refused(kCouldNotCreate, appended.error().message());
        ++made.used;
    }
    // Also catches an empty list: with a count of 0 the loop never runs.
    if (made.used == 0)
        return refused("None of those files can be made into a PDF; use PDFs, images or .txt files",
                       "");
    // Joining and writing take a while of their own for many pages.
    if (!report({count, count})) return {};
    auto finished = organize::finish_combined_document(std::move(combiner));
    if (!finished) return refused(kCouldNotCreate, finished.error().message());
    auto prepared = engine::prepare_source_document(engine, *finished);
    if (!prepared) return refused(kCouldNotCreate, prepared.error().message());
    made.bytes = std::move(*prepared);
    return {std::move(made), std::nullopt};
}

void start_combined_creation(std::vector<CombinedCreation>& creations, const AreaScope& scope,
                             std::size_t count, NextCombinedFile next) {
    auto run = start_tool_run<ToolRunCount, CombinedOutcome>(
        "tessolan-create",
        [now_hook = scope.documents.engine.now_hook, count,
         next = std::move(next)](const CombinedReporter& report) {
            engine::Engine engine;
            // The hook was copied when the run started, so the worker does not reach into the
            // frame's engine. The hook itself is now called on the worker's thread and must allow
            // that.
            engine.now_hook = now_hook;
            return combine(engine, count, next, report);
        },
        [](std::string e) { return refused(kCouldNotCreate, std::move(e)); },
        repaint_from_worker(scope.shell));
    creations.push_back({std::move(run)});
}

// Counts the files used, not the files chosen: three chosen with b.xyz unusable gives "Created a
// PDF from 2 files; left out: b.xyz".
std::string created_notice(const CombinedPdf& made) {
    std::string names;
    for (const std::string& name : made.left_out) names += (names.empty() ? "" : ", ") + name;
    const std::string n = std::to_string(made.used);
    return made.left_out.empty()
               ? fill_placeholders(tr("Created a PDF from {n} files"), {{"n", n}})
               : fill_placeholders(tr("Created a PDF from {n} files; left out: {names}"),
                                   {{"n", n}, {"names", names}});
}

void open_combined(const AreaScope& scope, CombinedPdf made) {
    const std::string notice = created_notice(made);
    // The callback is given a scope when it runs instead of capturing this one, because the tab
    // can open in a later frame.
    open_generated_document(scope, "Combined.pdf", std::move(made.bytes), notice,
                            [](const AreaScope& opened) {
                                if (DocumentTab* tab = active_document_tab(opened.documents))
                                    select_current_page(*tab);
                            });
}

}  // namespace

void create_combined_pdf(std::vector<CombinedCreation>& creations, const AreaScope& scope,
                         std::vector<std::string> paths) {
    // Taken in a statement of its own: `paths` is moved into the callback below, and the order in
    // which arguments are evaluated is not fixed.
    const std::size_t count = paths.size();
    start_combined_creation(
        creations, scope, count,
        [paths = std::move(paths)](std::size_t i) -> std::expected<ReadFile, CombinedRefusal> {
            // Runs on the worker, when the loop reaches this file, so the frame does not wait for
            // the disk.
            ChosenRead read = read_chosen_file(paths[i]);
            if (!read.bytes)
                return std::unexpected(CombinedRefusal{kCouldNotRead, std::move(read.name),
                                                       std::move(read.bytes.error())});
            return ReadFile{std::move(read.name), std::move(*read.bytes)};
        });
}

void create_combined_pdf(std::vector<CombinedCreation>& creations, const AreaScope& scope,
                         std::vector<ReadFile> files) {
    const std::size_t count = files.size();
    // Shared so that copying the std::function does not copy the files' bytes, and so that the
    // callback, whose captures are const, can still move files out.
    auto held = std::make_shared<std::vector<ReadFile>>(std::move(files));
    start_combined_creation(creations, scope, count,
                            [held](std::size_t i) -> std::expected<ReadFile, CombinedRefusal> {
                                // Leaves a moved-from file behind, so an index can be served only
                                // once.
                                return std::move((*held)[i]);
                            });
}

void poll_combined_creations(std::vector<CombinedCreation>& creations, const AreaScope& scope) {
    for (auto& [creation, outcome] : take_ended_runs(creations)) {
        // The template picks the values it has placeholders for; kCouldNotCreate, for one, uses
        // {e} and not {name}.
        if (outcome.refused)
            set_status_message(scope.notice, outcome.refused->english,
                               {{"name", outcome.refused->name}, {"e", outcome.refused->e}});
        else if (outcome.made)
            open_combined(scope, std::move(*outcome.made));
    }
}

std::optional<ProgressNotice> combined_creation_progress(
    const std::vector<CombinedCreation>& creations) {
    // New runs are pushed at the back, so the front is the oldest. A second run's progress shows
    // once the first has been taken off.
    if (creations.empty()) return std::nullopt;
    return count_progress_notice("Creating a PDF… {d} of {t}", creations.front().run, true);
}

// Points into the run's shared state, which the caller does not own; ask again each time instead
// of keeping the pointer.
OptimizationCancel* combined_creation_cancel(std::vector<CombinedCreation>& creations) {
    return creations.empty() ? nullptr : &creations.front().run.shared->control;
}

}  // namespace ts::ui
