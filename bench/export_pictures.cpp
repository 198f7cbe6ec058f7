// Fifty Letter pages of text and shapes exported as PNG files at 150 dpi by
// the export tool's worker (rendering, encoding and writing each file),
// beside `mutool draw -r 150` writing the same fifty pages, one run each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stop_token>
#include <string>

#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/export_ui/export_tool.hpp"

namespace {

using namespace ts;

// Makes the same fifty-page PDF for two benchmarks, one running the export worker in this process
// and the other running mutool as a command. Each writes into its own temporary folder, which is
// removed after the loop. The engine opens its document before timing starts, while mutool's time
// includes starting the process and reading the input file. The count is also spelled out in the
// success message BM_ExportToolPng150 looks for, so the two must change together.
constexpr int kPages = 50;

std::vector<std::uint8_t> fifty_pages() {
    std::vector<render::fixtures::TestPage> pages;
    for (int n = 0; n < kPages; ++n) {
        render::fixtures::TestPage page;
        page.entries = "/MediaBox [0 0 612 792]";
        page.resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        std::string content =
            "0.2 0.4 0.8 rg 40 600 532 150 re f 1 0 0 rg 300 300 m 420 300 l "
            "360 400 l f ";
        for (int line = 0; line < 40; ++line)
            content += "BT /F1 11 Tf 50 " + std::to_string(560 - 13 * line) + " Td (Page " +
                       std::to_string(n + 1) + ": the quick brown fox jumps over the lazy dog, " +
                       "line " + std::to_string(line + 1) + ".) Tj ET ";
        page.content = content;
        pages.push_back(page);
    }
    return render::fixtures::make_pdf(pages);
}

std::filesystem::path bench_folder(const char* name) {
    // The process id keeps simultaneous runs apart and the name keeps the two benchmarks apart;
    // anything left under the same path is deleted first.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("ts_bench_export_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_ExportToolPng150(benchmark::State& state) {
    engine::Engine engine;
    const auto bytes = fifty_pages();
    const auto id = engine::open_session_guarded(engine, "pages.pdf", std::nullopt,
                                                 cos::share_bytes(cos::Bytes(bytes)), std::nullopt);
    if (!id) {
        state.SkipWithError("the pages did not open");
        return;
    }
    // No resolution is set here, so the default settings decide it; it has to match the -r 150
    // given to mutool for the comparison to hold.
    ui::ExportDialogState settings;
    ui::ExportRequest request = ui::export_request(*engine::find_session(engine, *id), settings,
                                                   ui::ExportKind::PagePictures);
    const auto folder = bench_folder("tool");
    for (auto _ : state) {
        const ui::ExportJob job{folder.string(), request, nullptr};
        auto shared = std::make_shared<ui::ExportShared>();
        const std::string message =
            ui::run_export_worker(job, ui::ExportReporter(shared));
        // The worker reports its outcome as text, so success is recognised by how the message
        // begins, and any other message becomes the benchmark's error.
        if (!message.starts_with("Exported 50 images")) state.SkipWithError(message.c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportToolPng150)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MutoolDrawPng150(benchmark::State& state) {
    const auto folder = bench_folder("mutool");
    const auto input = folder / "pages.pdf";
    const auto bytes = fifty_pages();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before mutool reads it.
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string command = "mutool draw -q -r 150 -o '" + (folder / "page_%d.png").string() +
                                "' '" + input.string() + "'";
    // std::system waits for the command to end. Its work happens in a child process, so the wall
    // time is the figure to compare, not this thread's CPU time.
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("mutool draw failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MutoolDrawPng150)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
