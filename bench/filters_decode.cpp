// Decoding speed of the stream filters that carry most PDF data: Flate, LZW
// and the PNG predictor, over a few MB of content-like data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

#include "filters/filters.hpp"
#include "filters/lzw.hpp"
#include "filters/testing/bytes.hpp"
#include "filters/testing/lzw_encoder.hpp"

namespace {

using namespace ts::filters;

constexpr std::size_t kSize = 4 << 20;
constexpr std::size_t kLimit = 1u << 30;

const Bytes& content() {
    static const Bytes data = testing::sample_data(kSize);
    return data;
}

// Image-like rows behind PNG type bytes cycling through all five types.
Bytes png_rows(std::size_t row_bytes, std::size_t rows) {
    Bytes out;
    out.reserve((row_bytes + 1) * rows);
    const Bytes noise = testing::sample_data(row_bytes * rows, 3);
    for (std::size_t r = 0; r < rows; ++r) {
        out.push_back(static_cast<std::uint8_t>(r % 5));
        out.insert(out.end(), noise.begin() + r * row_bytes, noise.begin() + (r + 1) * row_bytes);
    }
    return out;
}

void BM_FlateDecode(benchmark::State& state) {
    const Bytes encoded = flate_encode(content());
    for (auto _ : state) {
        auto out = flate_decode(encoded, kLimit);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_FlateDecode)->Unit(benchmark::kMillisecond);

// 64 MiB of path moves behind two Flate layers, a few KB of file: the
// decode a content bomb costs before anything can refuse it.
void BM_FlateTwiceBomb(benchmark::State& state) {
    constexpr std::string_view kMove = "0 0 m\n";
    constexpr std::size_t kBomb = std::size_t{64} << 20;
    Bytes bomb(kBomb);
    for (std::size_t p = 0; p + kMove.size() <= bomb.size(); p += kMove.size()) {
        std::copy(kMove.begin(), kMove.end(), bomb.begin() + static_cast<std::ptrdiff_t>(p));
    }
    const Bytes twice = flate_encode(flate_encode(bomb));
    bomb = {};
    const FilterSpec chain[] = {FilterSpec{}, FilterSpec{}};
    for (auto _ : state) {
        auto out = apply_filters(chain, twice, kLimit, true);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBomb));
}
BENCHMARK(BM_FlateTwiceBomb)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LzwDecode(benchmark::State& state) {
    const Bytes encoded = testing::lzw_encode(content());
    for (auto _ : state) {
        auto out = lzw_decode(encoded, kLimit, true);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_LzwDecode)->Unit(benchmark::kMillisecond);

// RGB rows of 1000 pixels through the predictor alone; each iteration also
// copies the input, which the predictor takes over.
void BM_PngPredictor(benchmark::State& state) {
    constexpr std::size_t kRowBytes = 3000;
    const Bytes rows = png_rows(kRowBytes, kSize / kRowBytes);
    FilterSpec params;
    params.predictor = 15;
    params.colors = 3;
    params.columns = 1000;
    for (auto _ : state) {
        auto out = apply_predictor(params, rows, "FlateDecode");
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(BM_PngPredictor)->Unit(benchmark::kMillisecond);

// The whole Flate step with its PNG predictor, as image streams are decoded.
void BM_FlatePngChain(benchmark::State& state) {
    constexpr std::size_t kRowBytes = 3000;
    const Bytes encoded = flate_encode(png_rows(kRowBytes, kSize / kRowBytes));
    FilterSpec spec;
    spec.predictor = 15;
    spec.colors = 3;
    spec.columns = 1000;
    const FilterSpec chain[] = {spec};
    for (auto _ : state) {
        auto out = apply_filters(chain, encoded, kLimit, true);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_FlatePngChain)->Unit(benchmark::kMillisecond);

}  // namespace
