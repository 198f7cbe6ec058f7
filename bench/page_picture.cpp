// A page of text and shapes exported as a PNG at 150 dpi, beside
// `mutool draw -r 150` of the same page (one run each, PNG in memory against
// a PNG file), and a signature cut out of a 2400-pixel photo.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/open_session.hpp"
#include "engine/page_picture_export.hpp"
#include "engine/signature_capture.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

// Draws a blue rectangle, a red triangle and 40 text lines, which stay red because no later rg
// resets the fill. The baselines step down by 13 points, from 560 to 560 - 13 * 39 = 53, so the
// last line is still on the page.
std::vector<std::uint8_t> letter_page() {
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 612 792]";
    page.resources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    std::string content = "0.2 0.4 0.8 rg 40 600 532 150 re f 1 0 0 rg 300 300 m 420 300 l 360 400 l f ";
    for (int line = 0; line < 40; ++line)
        content += "BT /F1 11 Tf 50 " + std::to_string(560 - 13 * line) +
                   " Td (The quick brown fox jumps over the lazy dog, line " +
                   std::to_string(line + 1) + ".) Tj ET ";
    page.content = content;
    return render::fixtures::make_pdf({page});
}

// The static initialiser writes the PDF on the first call, and later calls return the same path.
// The process id keeps benchmark processes running at once from sharing a file.
const std::string& page_file() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("ts_bench_page_picture_" + std::to_string(::getpid()) + ".pdf");
        const auto bytes = letter_page();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }();
    return path;
}

void BM_PagePicturePng150(benchmark::State& state) {
    engine::Engine engine;
    const auto bytes = letter_page();
    const auto id = engine::open_session_guarded(engine, "page.pdf", std::nullopt,
                                                 cos::share_bytes(cos::Bytes(bytes)), std::nullopt);
    if (!id) {
        state.SkipWithError("the page did not open");
        return;
    }
    const engine::RenderSnapshot snapshot =
        engine::render_snapshot(*engine::find_session(engine, *id));
    // Opening the session and taking the snapshot stay outside the timing, while the picture
    // source is built anew inside it. At 150 dpi the page comes to 612 / 72 * 150 = 1275 by 1650
    // pixels.
    for (auto _ : state) {
        engine::PagePictureSource source = engine::page_picture_source(snapshot);
        auto png = engine::export_page_picture(source, 0, 150, engine::PictureFormat::Png, 90);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_PagePicturePng150)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MutoolDrawPng150(benchmark::State& state) {
    const std::string out = page_file() + ".png";
    // The quotes keep a temporary path with spaces in one piece. mutool counts pages from 1, so
    // this is page 0 of the export above.
    const std::string command = "mutool draw -q -r 150 -o '" + out + "' '" + page_file() + "' 1";
    // The time includes starting a shell and the mutool process. The CPU column leaves out child
    // processes, so compare real time.
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("mutool draw failed");
    }
}
BENCHMARK(BM_MutoolDrawPng150)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 2400 x 1600 photo of a wave of dark ink on paper lit from the left.
engine::RgbPicture signature_photo() {
    engine::RgbPicture p{2400, 1600, cos::Bytes(std::size_t{2400} * 1600 * 3)};
    for (std::uint32_t y = 0; y < p.height; ++y) {
        for (std::uint32_t x = 0; x < p.width; ++x) {
            // The paper brightens from 200 at the left edge to just under 240 at the right, with
            // 220 at column 1200.
            float v = 200.0f + 40.0f * x / p.width;
            const double wave = 800 + 60 * std::sin(x / 60.0);
            // The stroke covers columns 401 to 1999 and reaches 6 pixels either side of the wave,
            // so it stays within rows 734 to 866.
            if (x > 400 && x < 2000 && std::abs(y - wave) <= 6) v = 40;
            for (int c = 0; c < 3; ++c)
                p.rgb[(std::size_t{y} * p.width + x) * 3 + c] = std::uint8_t(v);
        }
    }
    return p;
}

void BM_ScanSignature2400(benchmark::State& state) {
    const engine::RgbPicture photo = signature_photo();
    for (auto _ : state) {
        auto ink = engine::scan_signature_from_image(photo, {300, 600, 1800, 400}, 50, 2400);
        if (!ink) state.SkipWithError("no ink found");
        benchmark::DoNotOptimize(ink);
    }
}
BENCHMARK(BM_ScanSignature2400)->Unit(benchmark::kMillisecond);

}  // namespace
