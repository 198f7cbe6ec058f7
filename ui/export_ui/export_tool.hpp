#pragma once
// The export tool: page pictures, the pages' text or the images embedded in
// the pages written into a folder the user chooses, on a worker of their
// own ("tessolan-export") that works from a frozen copy of the document.
// Every file is new: a name already in the folder gets the next free one.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/page_picture_export.hpp"
#include "ui/dialogs/dialog_settings.hpp"
#include "ui/export_ui/export_runs.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct NoticeState;
class ShellContext;

using engine::PictureFormat;

// What the export dialog's OK asks for.
struct ExportRequest {
    engine::RenderSnapshot snapshot;
    std::vector<std::uint64_t> pages;  // 0-based, ascending
    std::string base_name;             // the file's name without its ".pdf"
    double resolution = 150;           // dots per inch
    std::uint32_t min_image_size = 0;  // pixels
    PictureFormat format = PictureFormat::Png;
    std::uint8_t jpeg_quality = 85;
    ExportKind kind = ExportKind::PagePictures;
};

struct ExportJob {
    std::string folder;
    ExportRequest request;
    const Language* language = nullptr;  // the interface's when it started
};

struct ExportScope {
    ExportRuns& runs;
    NoticeState& notice;
    const std::shared_ptr<ShellContext>& shell;  // null in headless runs
};

ExportScope export_scope(ExportRuns& runs, const AreaScope& scope);

using ExportReporter = ToolRunReporter<ExportCount, std::string>;

// The request for the session with the dialog's settings.
ExportRequest export_request(const engine::Session& session, const ExportDialogState& settings,
                             ExportKind kind);

// The folder dialog's answer: the first folder starts the export; a
// cancelled dialog drops it.
void start_export_in_chosen_folder(const ExportScope& scope, ExportRequest request,
                                   const std::vector<std::string>& chosen_paths);
void start_export(const ExportScope& scope, ExportRequest request, const std::string& folder);

// The worker: writes the files and returns the final message, "{msg} to
// {dir}", also after a failure ("Export stopped: {e}").
std::string run_export_worker(const ExportJob& job, const ExportReporter& report);

// The resolution a page of `size` points is drawn at when `dpi` is asked.
double page_draw_limit_dpi(std::array<float, 2> size, double dpi);

// "{base}_page_{n}.{ext}" and "{base}_Page_{page}_Image_{k}.{ext}" with the
// page padded to the digits of the page count and k to four.
std::string page_picture_name(const std::string& base, std::uint64_t page, PictureFormat format);
std::string embedded_image_name(const std::string& base, std::uint64_t page,
                                std::uint64_t page_count, std::uint64_t k,
                                const std::string& extension);

// Makes `run` the tracked export; one tracked before goes on unseen.
void track_export(ExportRuns& runs, ExportRun run);

// Once a frame: the tracked export's final message, else its "Exporting…
// {d} of {t}" and another frame within 200 ms; replaced exports that have
// finished are let go without a word.
void poll_exports(const ExportScope& scope);

}  // namespace ts::ui
