// From `open_paths` on a 20 MB PDF to the texture of its first page, frames
// run on the fake window shell (so the file goes through the open worker); beside it, plain MuPDF
// opening the same bytes and rendering that page at the same scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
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
    float first_page_scale = 1;  // pixels per point of the tab's first image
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

void BM_OpenPathsToFirstPageTexture(benchmark::State& state) {
    LargeFile& file = large_file();
    for (auto _ : state) {
        state.PauseTiming();
        auto frames = std::make_unique<AppFrames>();
        frames->start();
        state.ResumeTiming();
        // With its window the App opens through the worker, as after start.
        open_paths(frames->app, file.path);
        const auto first_page_shown = [&] {
            const auto& tabs = frames->app.tabs;
            return !tabs.empty() && tabs[0].caches.page_images.contains(0);
        };
        while (!first_page_shown() && !frames->app.notice.notice) {
            frames->frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (frames->app.notice.notice) {
            state.SkipWithError((*frames->app.notice.notice).c_str());
            break;
        }
        const DocumentTab& tab = frames->app.tabs[0];
        state.PauseTiming();
        file.first_page_scale = static_cast<float>(tab.caches.page_images.at(0).width) / kPageWidth;
        close_tab(frames->app, 0);
        frames.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(file.bytes.size()) / 1e6;
    state.counters["scale"] = file.first_page_scale;
}
BENCHMARK(BM_OpenPathsToFirstPageTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainMupdfOpenAndRender(benchmark::State& state) {
    LargeFile& file = large_file();
    const float scale = file.first_page_scale > 1 ? file.first_page_scale : 2.3f;
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = read_whole_file(file.path);
        ts::render::fixtures::MupdfReference reference(bytes);
        benchmark::DoNotOptimize(reference.render(0, scale));
    }
    state.counters["scale"] = scale;
}
BENCHMARK(BM_PlainMupdfOpenAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
