// Whole App frames with the Print dialog open over 48 Letter pages laid out
// 16 to a sheet, every page with a picture in the tab's print store (the
// document has no render pool, so they stay as they are; the shown
// sheet and its two neighbours place 48 pictures), beside an empty frame of
// the same context; the dialog's cost is its frame less the empty one. And
// "Save as PDF" of a 500-page file from the button to the written file: the
// print-ready PDF made on its worker and saved where the save dialog says.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/engine.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace {

using namespace ts::ui;

constexpr std::uint64_t kPages = 48;

// A document of kPages Letter pages, each with a stand-in picture.
void add_pictured_pages(AppFrames& frames) {
    const std::size_t tab = frames.add_document("report.pdf");
    frames.app.documents.active_tab = tab;
    ts::engine::Session* session = ts::engine::find_session(
        frames.app.documents.engine, frames.app.documents.tabs[tab].document_id);
    for (std::uint64_t page = 0; page < kPages; ++page) {
        ts::inspect::SummaryPage summary;
        summary.label = std::to_string(page + 1);
        summary.size = {612, 792};
        session->structure.inspected.pages.push_back(summary);
        PageImage& image = frames.app.documents.tabs[tab].caches.print_images.pages[page];
        // Any non-null id: the frame records it in draw lists, nothing reads it.
        image.texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(page + 1));
        image.width = 306;
        image.height = 396;
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    AppFrames frames;
    add_pictured_pages(frames);
    frames.start();
    for (auto _ : state) frames.frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_PrintDialogSixteenUp(benchmark::State& state) {
    AppFrames frames;
    add_pictured_pages(frames);
    PrintDialogState& dialog = frames.app.print_dialog;
    dialog.sizing = SizingMode::Multiple;
    dialog.pages_per_sheet = 16;
    open_print_dialog(dialog, frames.app.documents, frames.app.requests, 0);
    dialog.preview_sheet = 1;  // the middle sheet: both neighbours are planned too
    frames.start();
    for (auto _ : state) {
        frames.frame();
        if (!frames.app.requests.dialog) state.SkipWithError("the dialog closed");
    }
}
BENCHMARK(BM_PrintDialogSixteenUp)->Unit(benchmark::kMicrosecond);

void BM_SaveAsPdfOfFiveHundredPages(benchmark::State& state) {
    TestFolder folder;
    const auto path = folder.path() / "report.pdf";
    const std::vector<std::uint8_t> pdf = ts::engine::testing::text_pages(500);
    ts::ui::testing::write_file(path, std::string(pdf.begin(), pdf.end()));
    AppFrames frames;
    App& app = frames.app;
    open_paths(area_scope(app), path.string());
    frames.start();
    const auto target = folder.path() / "out.pdf";
    for (auto _ : state) {
        open_print_dialog(app.print_dialog, app.documents, app.requests, 0);
        app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
        if (!start_printing(print_scope(app))) {
            state.SkipWithError("printing did not start");
            break;
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((app.print_jobs.preparing || app.transfers.file_lists->file_dialog_open) &&
               std::chrono::steady_clock::now() < give_up)
            frames.frame();
        if (!std::filesystem::exists(target)) {
            state.SkipWithError("no file was written");
            break;
        }
        std::filesystem::remove(target);
    }
}
BENCHMARK(BM_SaveAsPdfOfFiveHundredPages)->Unit(benchmark::kMillisecond);

}  // namespace
