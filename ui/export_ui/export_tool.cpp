/*
 * Turns the export dialog's settings into a request and writes the files on a worker thread.
 * export_request takes a snapshot of the session, start_export hands it to a worker together with
 * the folder, and run_export_worker picks one of three writers, which answer with a finished
 * sentence both on success and on failure. The run's shared state carries the count and that
 * sentence back, and poll_exports moves them into the notice frame by frame.
 */
#include "ui/export_ui/export_tool.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/files/export_names.hpp"
#include "ui/files/export_progress.hpp"
#include "ui/files/result_files.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/page_range_row.hpp"

namespace ts::ui {

namespace {

constexpr double kExportRepaintSeconds = 0.2;
// Bounds for the resolution the final message reckons with: a request of 5000 dpi counts as 1200,
// one of 5 dpi as 18.
constexpr double kExportMinDpi = 18;
constexpr double kExportMaxDpi = 1200;

// The default shares PNG's case, so a value outside the three formats still yields a file name
// with an extension.
const char* picture_extension(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return "jpg";
        case PictureFormat::Tiff:
            return "tif";
        case PictureFormat::Png:
        default:
            return "png";
    }
}

std::string export_stopped(const std::string& e) {
    return fill_placeholders(tr("Export stopped: {e}"), {{"e", e}});
}

// Just the count of one takes the singular text; an export without pages ends with "Exported 0
// images".
std::string images_exported(std::uint64_t n) {
    return n == 1 ? std::string(tr("Exported 1 image"))
                  : fill_placeholders(tr("Exported {n} images"), {{"n", std::to_string(n)}});
}

// The exported message, with how many pages were drawn smaller than asked
// and at what resolution when some were.
std::string with_resolution_note(std::string exported, const ExportRequest& request) {
    // NaN is caught first because its comparisons are all false, so std::clamp would hand it
    // straight back and every later comparison would fail too.
    const double asked = std::isnan(request.resolution)
                             ? kExportMinDpi
                             : std::clamp(request.resolution, kExportMinDpi, kExportMaxDpi);
    std::uint64_t smaller = 0;
    double lowest = asked;
    for (const std::uint64_t page : request.pages) {
        // A page index without a recorded size counts as drawn at the resolution asked, which
        // keeps the lookup inside page_sizes.
        const double limit = page < request.snapshot.page_sizes.size()
                                 ? page_draw_limit_dpi(request.snapshot.page_sizes[page], asked)
                                 : asked;
        // Half a dot per inch of slack keeps rounding from counting as a reduction: with 300
        // asked, a limit of 299.6 passes and one of 299.4 is counted.
        if (asked - 0.5 <= limit) continue;
        ++smaller;
        lowest = std::min(lowest, limit);
    }
    if (smaller == 0) return exported;
    // The lowest limit among the reduced pages stands for all of them, with its fraction cut off:
    // 744.7 is shown as 744.
    return fill_placeholders(
        tr("{exported} ({n} at {dpi} dpi, the largest size they can be drawn at)"),
        {{"exported", exported},
         {"n", std::to_string(smaller)},
         {"dpi", std::to_string(static_cast<std::uint64_t>(lowest))}});
}

// Draws and writes one page at a time, so a single encoded picture is held at once. Stopping
// midway, by cancelling or on an error, leaves the pictures already written in the folder.
std::string export_pictures(const ExportJob& job, const ExportReporter& report) {
    const ExportRequest& request = job.request;
    engine::PagePictureSource source = engine::page_picture_source(request.snapshot);
    const std::uint64_t total = request.pages.size();
    for (std::uint64_t j = 0; j < total; ++j) {
        // The report doubles as the cancel check: it gives false once the run is asked to stop. It
        // comes before the page is drawn, so j is the number of pages finished.
        if (!report({j, total})) return export_stopped("cancelled");
        const std::uint64_t page = request.pages[j];
        auto picture = engine::export_page_picture(source, page, request.resolution, request.format,
                                                   request.jpeg_quality);
        if (!picture) return export_stopped(picture.error());
        if (auto failed = write_export_file(
                job.folder, page_picture_name(request.base_name, page, request.format), *picture))
            return export_stopped(*failed);
    }
    return with_resolution_note(images_exported(total), request);
}

// Collects the text of all the pages first and writes it as one file. Cancelling is looked at just
// once, before the collecting starts, so the count stays at 0 until the worker's closing report.
std::string export_text(const ExportJob& job, const ExportReporter& report) {
    const ExportRequest& request = job.request;
    const std::uint64_t total = request.pages.size();
    if (!report({0, total})) return export_stopped("cancelled");
    engine::PagePictureSource source = engine::page_picture_source(request.snapshot);
    auto text = engine::pages_plain_text(source, request.pages);
    if (!text) return export_stopped(text.error());
    // A view of the string's own bytes, not a copy; text has to stay alive and unchanged until the
    // write returns.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    if (auto failed = write_export_file(job.folder, request.base_name + ".txt", bytes))
        return export_stopped(*failed);
    return total == 1 ? std::string(tr("Exported the text of 1 page"))
                      : fill_placeholders(tr("Exported the text of {n} pages"),
                                          {{"n", std::to_string(total)}});
}

// Extracts the images of all the pages in one call, then writes them. Images that could not be
// extracted don't stop the export, but a file that can't be written does.
std::string export_images(const ExportJob& job, const ExportReporter& report) {
    const ExportRequest& request = job.request;
    if (!report({0, request.pages.size()})) return export_stopped("cancelled");
    auto found =
        engine::export_embedded_images(request.snapshot, request.pages, request.min_image_size);
    if (!found) return export_stopped(found.error());
    // Counts the images through the whole export rather than per page, starting at 1. It numbers
    // the file names and, after the loop, is the number of files written.
    std::uint64_t k = 0;
    for (const create::ExportedImage& image : found->images) {
        ++k;
        const std::string name = embedded_image_name(
            request.base_name, image.page, request.snapshot.page_count, k, image.extension);
        if (auto failed = write_export_file(job.folder, name, *image.data))
            return export_stopped(*failed);
    }
    if (found->failures.empty()) return images_exported(k);
    // Names just the first failure's reason, however many there were, to keep the notice to one
    // sentence.
    return fill_placeholders(tr("{exported} ({s} not exported: {first})"),
                             {{"exported", images_exported(k)},
                              {"s", std::to_string(found->failures.size())},
                              {"first", found->failures.front().message}});
}

}  // namespace

// The result borrows runs, notice and shell by reference, so it must not be kept longer than they
// live.
ExportScope export_scope(ExportRuns& runs, const AreaScope& scope) {
    return {runs, scope.notice, scope.shell};
}

ExportRequest export_request(const engine::Session& session, const ExportDialogState& settings,
                             ExportKind kind) {
    ExportRequest request;
    // The worker reads this snapshot and never the session, so the user can go on editing while
    // the export runs. The page count below comes from it too, which keeps the chosen pages in
    // step with what is drawn.
    request.snapshot = engine::render_snapshot(session);
    request.pages = pages_in_range_subset(settings.export_range, request.snapshot.page_count);
    request.base_name = export_base_name(session.file_name);
    request.resolution = settings.export_dpi;
    request.min_image_size = settings.export_min_pixels;
    // Caps the stored number before the cast, so a setting of 7 becomes 2 instead of a value
    // outside the formats.
    request.format = static_cast<PictureFormat>(std::min<std::uint8_t>(settings.export_format, 2));
    request.jpeg_quality = settings.export_jpeg_quality;
    request.kind = kind;
    return request;
}

void start_export_in_chosen_folder(const ExportScope& scope, ExportRequest request,
                                   const std::vector<std::string>& chosen_paths) {
    if (chosen_paths.empty()) return;
    start_export(scope, std::move(request), chosen_paths.front());
}

void start_export(const ExportScope& scope, ExportRequest request, const std::string& folder) {
    // Read before the request is moved into the job on the next line; afterwards its page list
    // could be empty.
    const std::uint64_t total = request.pages.size();
    ExportJob job{folder, std::move(request), &current_language()};
    // The worker must not keep the shell alive. With a weak pointer, a shell that has gone, or was
    // null from the start, simply gets no repaint request.
    std::weak_ptr<ShellContext> shell = scope.shell;
    ExportRun run = start_tool_run<ExportCount, std::string>(
        "tessolan-export",
        [job = std::move(job)](const ExportReporter& report) {
            return run_export_worker(job, report);
        },
        // A worker that cannot start or stops on a fault still ends its run.
        [folder](const std::string& e) {
            return fill_placeholders(tr("{msg} to {dir}"),
                                     {{"msg", export_stopped(e)}, {"dir", folder}});
        },
        [shell] {
            if (const auto context = shell.lock()) context->request_repaint();
        });
    {
        const std::lock_guard lock(run.shared->control.mutex);
        // The worker may already be running and reporting, hence the lock and the test for 0: the
        // total is filled in just when no report has set it, so the first notice can read 0 of the
        // total.
        if (run.shared->progress.total == 0) run.shared->progress.total = total;
    }
    track_export(scope.runs, std::move(run));
    // Shows the new export's count at once instead of leaving the old notice up until the next
    // frame.
    poll_exports(scope);
}

std::string run_export_worker(const ExportJob& job, const ExportReporter& report) {
    // Has to come before the first tr call, so that the messages come out in the language that was
    // in use when the export started.
    if (job.language != nullptr) set_current_language(*job.language);
    std::string message;
    switch (job.request.kind) {
        case ExportKind::Text:
            message = export_text(job, report);
            break;
        case ExportKind::AllImages:
            message = export_images(job, report);
            break;
        case ExportKind::PagePictures:
        default:
            message = export_pictures(job, report);
            break;
    }
    const std::uint64_t total = job.request.pages.size();
    // Sent after failures and cancelling too, so the count ends full in any case. The answer is
    // ignored, as there is nothing left to stop.
    report({total, total});
    return fill_placeholders(tr("{msg} to {dir}"), {{"msg", message}, {"dir", job.folder}});
}

double page_draw_limit_dpi(std::array<float, 2> size, double dpi) {
    return engine::effective_resolution(size, dpi);
}

std::string page_picture_name(const std::string& base, std::uint64_t page, PictureFormat format) {
    return fmt::format("{}_page_{}.{}", base, page + 1, picture_extension(format));
}

std::string embedded_image_name(const std::string& base, std::uint64_t page,
                                std::uint64_t page_count, std::uint64_t k,
                                const std::string& extension) {
    // The width follows the page count, so names sort in page order: with 120 pages, index 6
    // becomes "007"; with 9 pages, index 0 stays "1".
    const std::size_t digits = std::max<std::size_t>(std::to_string(page_count).size(), 1);
    return fmt::format("{}_Page_{:0{}}_Image_{:04}.{}", base, page + 1, digits, k, extension);
}

void track_export(ExportRuns& runs, ExportRun run) {
    // Dropping the earlier run would stop its worker; it finishes instead.
    replace_tool_run(runs.tracked, runs.replaced, std::move(run));
}

void poll_exports(const ExportScope& scope) {
    let_go_of_ended_runs(scope.runs.replaced);
    std::optional<ExportRun>& tracked = scope.runs.tracked;
    if (!tracked) return;
    auto state = take_tool_run_state(*tracked);
    if (state.result) {
        // The message is moved into the notice and the run dropped right after, so later frames
        // neither show it again nor overwrite a newer notice.
        set_notice_text(scope.notice, std::move(*state.result));
        tracked.reset();
        return;
    }
    show_export_count(scope.notice, state.progress.done, state.progress.total);
    if (scope.shell) scope.shell->request_repaint_after(kExportRepaintSeconds);
}

}  // namespace ts::ui
