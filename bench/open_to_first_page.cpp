// From `open_paths` on a 20 MB PDF to the texture of its first page, frames
// run on the fake window shell (so the file goes through the open worker); beside it, plain MuPDF
// reading the same file, opening it and rendering that page at the same scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/opening.hpp"
#include "ui/app/tab_list.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/test_folder.hpp"

namespace {

using namespace ts::ui;

constexpr std::size_t kPages = 200;
constexpr float kPageWidth = 600;

// About 100 kB of small rectangles a page: 20 MB in all.
std::vector<std::uint8_t> large_pdf() {
    std::string content;
    for (int i = 0; content.size() < 100'000; ++i)
        content += std::to_string(i % 7 / 7.0) + " 0.2 0.8 rg " + std::to_string(i * 13 % 580) +
                   " " + std::to_string(i * 29 % 780) + " 6 6 re f\n";
    return ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
        kPages, {"/MediaBox [0 0 600 800]", "<< >>", content}));
}

struct LargeFile {
    TestFolder folder;
    std::vector<std::uint8_t> bytes = large_pdf();
    std::string path = (folder.path() / "large.pdf").string();
    LargeFile() {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// One read of the whole file, as the open worker reads it: a byte-by-byte
// stream read would make the yardstick slower than MuPDF itself.
std::vector<std::uint8_t> read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

LargeFile& large_file() {
    static LargeFile file;
    return file;
}

using Clock = std::chrono::steady_clock;

struct ProgramOpen {
    double seconds = 0;
    float scale = 1;  // pixels per point of the tab's first image
    std::optional<std::string> error;
};

// From `open_paths` to the first page's texture in a fresh App, whose window
// makes it open through the worker, as after start.
ProgramOpen open_in_program(const LargeFile& file) {
    auto frames = std::make_unique<AppFrames>();
    frames->start();
    const Clock::time_point start = Clock::now();
    open_paths(frames->app, file.path);
    const auto first_page_shown = [&] {
        const auto& tabs = frames->app.documents.tabs;
        return !tabs.empty() && tabs[0].caches.page_images.contains(0);
    };
    while (!first_page_shown() && !frames->app.notice.notice) {
        frames->frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ProgramOpen open;
    open.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frames->app.notice.notice) {
        open.error = *frames->app.notice.notice;
        return open;
    }
    open.scale = static_cast<float>(frames->app.documents.tabs[0].caches.page_images.at(0).width) /
                 kPageWidth;
    close_tab(frames->app, 0);
    return open;
}

double open_in_mupdf(const LargeFile& file, float scale) {
    const Clock::time_point start = Clock::now();
    const std::vector<std::uint8_t> bytes = read_whole_file(file.path);
    ts::render::fixtures::MupdfReference reference(bytes);
    benchmark::DoNotOptimize(reference.render(0, scale));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration times the program, then plain MuPDF reading the same file in
// one read, opening it and rendering that page at the tab's scale, so that
// both meet the same machine: this one's speed wanders from run to run. The
// time is the program's; "mupdf_ms" is MuPDF's and "ratio" the quotient.
void BM_OpenPathsToFirstPageBesideMupdf(benchmark::State& state) {
    const LargeFile& file = large_file();
    double program_total = 0;
    double mupdf_total = 0;
    for (auto _ : state) {
        const ProgramOpen program = open_in_program(file);
        if (program.error) {
            state.SkipWithError(program.error->c_str());
            return;
        }
        const double mupdf = open_in_mupdf(file, program.scale);
        state.SetIterationTime(program.seconds);
        program_total += program.seconds;
        mupdf_total += mupdf;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(file.bytes.size()) / 1e6;
    state.counters["mupdf_ms"] = mupdf_total / iterations * 1e3;
    state.counters["ratio"] = program_total / mupdf_total;
}
BENCHMARK(BM_OpenPathsToFirstPageBesideMupdf)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
