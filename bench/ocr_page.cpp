// One A4 page of text, rendered at 300 dpi, recognized by recognize_text and
// by `tesseract page.pgm -` on the same picture; one run each, one thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "cos/testing/save_oracle.hpp"
#include "ocr/ocr_engine.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

// Set before the runtime starts its threads.
const bool kOneThread = ::setenv("OMP_THREAD_LIMIT", "1", 1) == 0;

struct Page {
    std::vector<std::uint8_t> grey;
    std::uint32_t width = 0, height = 0;
    std::string pgm_path;
};

const Page& page() {
    static const Page made = [] {
        ts::render::fixtures::TestPage pdf_page;
        pdf_page.entries = "/MediaBox [0 0 595 842]";
        pdf_page.resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        pdf_page.content = "BT /F1 11 Tf 60 780 Td 14 TL";
        for (int line = 0; line < 48; ++line) {
            pdf_page.content += " (Invoice " + std::to_string(2000 + line) +
                                " for delivered goods and services, total " +
                                std::to_string(100 + line * 7) + ".50 payable) '";
        }
        pdf_page.content += " ET";
        auto renderer = ts::render::new_page_renderer(
            std::make_shared<const std::vector<std::uint8_t>>(
                ts::render::fixtures::make_pdf({pdf_page})),
            {});
        ts::render::RenderRequest request;
        request.scale = 300.0f / 72;
        const ts::render::RenderResult picture = ts::render::run_render_request(renderer, request);
        Page out{{}, picture.width, picture.height, "/tmp/ts_bench_ocr_page.pgm"};
        for (const ts::render::Rgba& p : picture.pixels) out.grey.push_back(p.r);
        std::ofstream pgm(out.pgm_path, std::ios::binary);
        pgm << "P5\n" << out.width << " " << out.height << "\n255\n";
        pgm.write(reinterpret_cast<const char*>(out.grey.data()),
                  static_cast<std::streamsize>(out.grey.size()));
        return out;
    }();
    return made;
}

void BM_RecognizeTextA4(benchmark::State& state) {
    const Page& p = page();
    auto engine = ts::ocr::load_ocr_engine();
    if (!engine || !kOneThread) {
        state.SkipWithError("the recognition models did not load");
        return;
    }
    std::size_t words = 0;
    for (auto _ : state) {
        auto lines = ts::ocr::recognize_text(**engine, p.grey, p.width, p.height, 300);
        if (lines) {
            for (const auto& line : *lines) words += line.size();
        }
    }
    state.counters["words"] = static_cast<double>(words);
}

void BM_RecognizeTextA4_TesseractProgram(benchmark::State& state) {
    const Page& p = page();
    for (auto _ : state) {
        const auto result =
            ts::cos::testing::run_command("tesseract --dpi 300 " + p.pgm_path + " - 2>/dev/null");
        benchmark::DoNotOptimize(result.output);
    }
}

}  // namespace

BENCHMARK(BM_RecognizeTextA4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeTextA4_TesseractProgram)->Iterations(1)->Unit(benchmark::kMillisecond);
