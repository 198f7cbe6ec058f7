/*
 * Converts a batch of files to PDFs on a worker thread and reports the result in one notice. Both
 * entry points reduce their input to a list of names and a function that yields file number i,
 * which start_conversion() hands to the worker. There convert_all() goes through the files in
 * order, and convert_one() writes each or says why not. The interface thread calls
 * poll_conversions() to collect ended runs from `transfers.conversions` and show their outcome.
 */
#include "ui/files/convert_into_folder.hpp"

#include <expected>
#include <functional>
#include <set>

#include "base/utf8.hpp"
#include "engine/derived_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/chosen_path_steps.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/output_names.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/tool_run/count_progress.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

struct ConversionInput {
    std::string name;
    std::expected<cos::Bytes, std::string> bytes;
};

using NextConversionInput = std::function<ConversionInput(std::size_t)>;
using ConversionReporter = ToolRunReporter<ToolRunCount, ConversionOutcome>;

// The extension is cut first, so "notes.txt" hands "notes" to output_base_name(). An empty result
// becomes "document", as the file would otherwise be called just ".pdf".
std::string converted_base(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    std::string base = output_base_name(dot == std::string_view::npos ? name : name.substr(0, dot));
    return base.empty() ? "document" : base;
}

// Why the file was not written (our reason or theirs), or nothing once it was.
std::optional<ConversionLeftOut> convert_one(engine::Engine& engine, ConversionInput input,
                                             const std::optional<std::string>& folder,
                                             std::set<std::string>& used) {
    ConversionLeftOut left_out{input.name, {}, {}};
    // The reason is kept as a view that outlives this call inside the outcome, so pass string
    // literals only. They are also the keys that show_conversion() translates.
    const auto ours = [&left_out](std::string_view reason) {
        left_out.ours = reason;
        return left_out;
    };
    const auto theirs = [&left_out](std::string reason) {
        left_out.theirs = std::move(reason);
        return left_out;
    };
    if (!input.bytes) return theirs(std::move(input.bytes.error()));
    auto bytes = std::make_shared<const cos::Bytes>(std::move(*input.bytes));
    auto pdf = engine::load_file_as_pdf(engine, input.name, bytes);
    if (!pdf) return theirs(pdf.error().message());
    // The kind comes with a successful load, so a file the engine refuses is listed with the
    // engine's error instead, even if it is named ".pdf".
    if (pdf->first == create::InputKind::Pdf) return ours("already a PDF");
    const std::string file_name = converted_base(input.name) + ".pdf";
    // Tested only after the load, so that a file that could not be converted anyway is listed with
    // that reason and not with the lack of a folder.
    if (!folder) {
        if (!first_unused_candidate(file_name, used)) return ours("no unused output name");
        return ours("no output folder was chosen");
    }
    auto written = write_to_free_name(*folder, file_name, *pdf->second, used);
    if (written) return std::nullopt;
    // `no_name` separates a failed search for a name, which has a translatable text, from a write
    // error, which brings its own words.
    if (written.error().no_name) return ours("no unused output name");
    return theirs(std::move(written.error().text));
}

// On the worker, with an engine of its own.
ConversionOutcome convert_all(engine::Engine& engine, std::size_t count,
                              const NextConversionInput& input,
                              const std::optional<std::string>& folder,
                              const ConversionReporter& report) {
    ConversionOutcome outcome;
    // One set serves the whole run, so the choice of a name can take account of earlier files:
    // "a.txt" and "a.png" both ask for "a.pdf".
    std::set<std::string> used;
    for (std::size_t i = 0; i < count; ++i) {
        // Reports the files done before starting the next, so the first of two shows 0 of 2. A
        // false answer ends the run here; files not reached are neither counted as written nor
        // listed as left out.
        if (!report({i, count})) break;
        if (auto left_out = convert_one(engine, input(i), folder, used))
            outcome.left_out.push_back(std::move(*left_out));
        else
            ++outcome.written;
    }
    return outcome;
}

// `names` are the files' names, in order, for a worker that fails as a whole.
void start_conversion(FileTransfers& transfers, const Documents& documents,
                      std::weak_ptr<ShellContext> shell, std::vector<std::string> names,
                      NextConversionInput input, std::optional<std::string> folder) {
    // Taken before `names` is moved into the failure handler below.
    const std::size_t count = names.size();
    ConversionRun run = start_tool_run<ToolRunCount, ConversionOutcome>(
        "tessolan-convert",
        [now_hook = documents.engine.now_hook, count, input = std::move(input),
         folder](const ConversionReporter& report) {
            // The engine lives and dies on the worker, so nothing of the interface's engine is
            // used from two threads except a copy of its clock hook. That hook is called on the
            // worker and must allow it.
            engine::Engine engine;
            engine.now_hook = now_hook;
            return convert_all(engine, count, input, folder, report);
        },
        [names = std::move(names)](std::string e) {
            ConversionOutcome failed;
            // Each file gets the same error text, and `written` stays 0.
            for (const std::string& name : names) failed.left_out.push_back({name, {}, e});
            return failed;
        },
        repaint_from_worker(std::move(shell)));
    // The folder is kept beside the run because the notice names it once the run has ended.
    transfers.conversions.push_back({std::move(run), std::move(folder)});
}

void show_conversion(NoticeState& notice, const ConversionOutcome& outcome,
                     const std::optional<std::string>& folder) {
    std::string left_out;
    for (const ConversionLeftOut& file : outcome.left_out) {
        // Our own reason wins and is translated here, when shown; the other texts appear as they
        // came. Two entries read "b.pdf (already a PDF), c.txt (no unused output name)".
        const std::string reason = file.ours.empty() ? file.theirs : std::string(tr(file.ours));
        left_out += (left_out.empty() ? "" : ", ") + file.name + " (" + reason + ")";
    }
    // Files left out take precedence over the count: with one written and one left out, only the
    // latter is named. A run cancelled before its first file has neither and shows nothing.
    if (!left_out.empty()) {
        set_status_message(notice, "Left out: {names}", {{"names", left_out}});
    } else if (outcome.written > 0) {
        set_status_message(notice, "Wrote {n} files to {dir}",
                           {{"n", std::to_string(outcome.written)},
                            {"dir", base::utf8_lossy(folder.value_or(""))}});
    }
}

}  // namespace

void convert_files_into_folder(FileTransfers& transfers, const Documents& documents,
                               std::weak_ptr<ShellContext> shell, std::vector<std::string> paths,
                               const std::string& folder) {
    std::vector<std::string> names;
    // The names are copied out before `paths` moves into the reader below.
    for (const std::string& path : paths) names.push_back(path_file_name(path, kUnnamedChosenFile));
    start_conversion(
        transfers, documents, std::move(shell), std::move(names),
        [paths = std::move(paths)](std::size_t i) {
            // Runs on the worker when the file's turn comes, so a slow disk does not hold up the
            // interface and the files are not all in memory at once.
            ChosenRead read = read_chosen_file(paths[i]);
            return ConversionInput{std::move(read.name), std::move(read.bytes)};
        },
        folder);
}

void pick_folder_and_convert(const AreaScope& scope, std::vector<std::string> paths) {
    FileDialogOptions options;
    options.title = std::string(tr("Choose a folder for the exported files"));
    // The chosen folder arrives as the first path of the dialog's answer; if there is none, the
    // continuation does nothing and `paths` are dropped.
    start_file_dialog(scope.transfers, scope.notice, scope.shell,
                      {FileDialogKind::PickFolder, std::move(options)}, {},
                      on_first_chosen_path(std::move(paths), [](const AreaScope& into,
                                                                std::vector<std::string> files,
                                                                const std::string& folder) {
                          // Uses the scope passed to the continuation, not the one this function
                          // was called with, which may be gone by the time the dialog is answered.
                          convert_files_into_folder(into.transfers, into.documents, into.shell,
                                                    std::move(files), folder);
                      }));
}

void convert_read_files_without_folder(FileTransfers& transfers, const Documents& documents,
                                       std::weak_ptr<ShellContext> shell,
                                       std::vector<ReadFile> files) {
    std::vector<std::string> names;
    for (const ReadFile& file : files) names.push_back(file.name);
    // Shared so that the reader below, a const call operator, can move each file out. That empties
    // the entry, so each index may be asked for only once, as convert_all() does.
    auto held = std::make_shared<std::vector<ReadFile>>(std::move(files));
    start_conversion(
        transfers, documents, std::move(shell), std::move(names),
        [held](std::size_t i) {
            return ConversionInput{std::move((*held)[i].name), std::move((*held)[i].bytes)};
        },
        std::nullopt);
}

void poll_conversions(FileTransfers& transfers, NoticeState& notice) {
    // Each outcome is paired with its own conversion, so the notice names the right folder even
    // when several runs end together.
    for (auto& [conversion, outcome] : take_ended_runs(transfers.conversions))
        show_conversion(notice, outcome, conversion.folder);
}

std::optional<ProgressNotice> conversion_progress(const FileTransfers& transfers) {
    if (transfers.conversions.empty()) return std::nullopt;
    return count_progress_notice("Converting… {d} of {t}", transfers.conversions.front().run, true);
}

OptimizationCancel* conversion_cancel(FileTransfers& transfers) {
    // The pointer leads into the run's shared state. It belongs to the same front entry whose
    // progress is shown, so Cancel acts on the conversion the user sees.
    return transfers.conversions.empty() ? nullptr
                                         : &transfers.conversions.front().run.shared->control;
}

}  // namespace ts::ui
