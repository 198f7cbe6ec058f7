// The "Fit visible" scan of a rendered page (800 × 1131 pixels, a letter
// page at 800 pixels on its long side) for content pixels, beside one plain
// pass summing the same bytes: the scan should cost about one memory pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "ui/zoom_snap/content_box.hpp"

namespace {

constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 1131;

// A white page with a block of text-like grey marks in its middle.
std::vector<ts::render::Rgba> page_raster() {
    std::vector<ts::render::Rgba> pixels(std::size_t(kWidth) * kHeight, {255, 255, 255, 255});
    for (std::uint32_t y = 100; y < 1000; ++y)
        for (std::uint32_t x = 80; x < 720; ++x)
            if ((x / 3 + y / 7) % 5 == 0) pixels[std::size_t(y) * kWidth + x] = {40, 40, 40, 255};
    return pixels;
}

void BM_ContentScan(benchmark::State& state) {
    const auto pixels = page_raster();
    for (auto _ : state) {
        auto box = ts::ui::visible_content_box(pixels, kWidth, kHeight);
        benchmark::DoNotOptimize(box);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size() * 4));
}
BENCHMARK(BM_ContentScan);

void BM_PlainPass(benchmark::State& state) {
    const auto pixels = page_raster();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    for (auto _ : state) {
        const std::uint64_t sum = std::accumulate(bytes, bytes + pixels.size() * 4, std::uint64_t{0});
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels.size() * 4));
}
BENCHMARK(BM_PlainPass);

}  // namespace
