// Shaping of long rows, glyph outlines, typed-signature outlines and font
// admission, on the installed Debian fonts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/font_asset.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/shaping.hpp"
#include "fonts/text_outline.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& dejavu_sans() {
    static const Bytes font = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return font;
}

// At most `bytes` bytes of Latin with Hebrew and Arabic phrases, so the row
// has many bidirectional runs (about one glyph per 1.3 bytes).
std::string long_row(std::size_t bytes) {
    const std::string pieces[] = {
        "The quick brown fox jumps over the lazy dog. ",
        "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ",
        "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "};
    std::string row;
    for (std::size_t i = 0; row.size() + pieces[i % 3].size() <= bytes; ++i) row += pieces[i % 3];
    return row;
}

void BM_ShapeLongRow(benchmark::State& state) {
    const std::string row = long_row(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto shaped = ts::fonts::shape_text_row(dejavu_sans(), row);
        if (!shaped) state.SkipWithError(shaped.error().c_str());
        benchmark::DoNotOptimize(shaped);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * row.size()));
}
// 80 KiB is about the longest row within the glyph budget of a row.
BENCHMARK(BM_ShapeLongRow)
    ->Arg(1 << 10)
    ->Arg(16 << 10)
    ->Arg(80 << 10)
    ->Unit(benchmark::kMillisecond);

void BM_CharGlyphOutline(benchmark::State& state) {
    const std::u32string chars = U"AgQ&@\u00e9\u05e9\u0628";
    std::size_t i = 0;
    for (auto _ : state) {
        auto outline = ts::fonts::char_glyph_outline(dejavu_sans(), chars[i++ % chars.size()]);
        benchmark::DoNotOptimize(outline);
    }
}
BENCHMARK(BM_CharGlyphOutline)->Unit(benchmark::kMicrosecond);

void BM_TextOutlinePaths(benchmark::State& state) {
    const std::string name = "Dr. Amelia Q. Featherstonehaugh-\u03a9";
    for (auto _ : state) benchmark::DoNotOptimize(ts::fonts::text_outline_paths(name));
}
BENCHMARK(BM_TextOutlinePaths)->Unit(benchmark::kMicrosecond);

void BM_LoadFontFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ts::fonts::load_font_file(dejavu_sans()));
}
BENCHMARK(BM_LoadFontFile)->Unit(benchmark::kMicrosecond);

}  // namespace
