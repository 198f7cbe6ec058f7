// One A4 page of text rendered at 300 dpi, recognized by recognize_text and
// by Tesseract's own program on the same grey picture, one run each, the
// runtime held to one thread on both sides.
//
// BM_RecognizeTextA4 times one recognize_text call on the picture's grey
// bytes with the engine already loaded (the models are loaded once per
// process): handing the picture over, finding its orientation, layout, line
// recognition and the words with their boxes.
// BM_RecognizeTextA4_TesseractProgram times `tesseract --dpi 300 page.pgm -`
// run through the shell: starting the process, loading the English model,
// reading the picture (PGM, so no decoding), layout, line recognition and
// the text written to a pipe. By default it looks for no orientation;
// BM_RecognizeTextA4_TesseractProgramOrientation adds `--psm 1`, which finds
// the orientation first as recognize_text does.
// BM_TesseractProgramStartup is the part of that run that does not depend
// on the picture: the same command on a blank 16 × 16 picture.
// BM_RecognizeTextA4_RendererRgba is recognize_text on the renderer's RGBA
// pixels of the same page, as the engine's recognition job hands them over.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "cos/testing/save_oracle.hpp"
#include "ocr/ocr_engine.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

struct Page {
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0, height = 0;
    std::string pgm_path;
};

void write_pgm(const std::string& path, const std::vector<std::uint8_t>& grey, std::uint32_t width,
               std::uint32_t height) {
    std::ofstream pgm(path, std::ios::binary);
    pgm << "P5\n" << width << " " << height << "\n255\n";
    pgm.write(reinterpret_cast<const char*>(grey.data()),
              static_cast<std::streamsize>(grey.size()));
}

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
        auto renderer =
            ts::render::new_page_renderer(std::make_shared<const std::vector<std::uint8_t>>(
                                              ts::render::fixtures::make_pdf({pdf_page})),
                                          {});
        ts::render::RenderRequest request;
        request.scale = 300.0f / 72;
        const ts::render::RenderResult picture = ts::render::run_render_request(renderer, request);
        Page out{{}, {}, picture.width, picture.height, "/tmp/ts_bench_ocr_page.pgm"};
        for (const ts::render::Rgba& p : picture.pixels) {
            out.grey.push_back(p.r);
            out.rgba.insert(out.rgba.end(), {p.r, p.g, p.b, p.a});
        }
        write_pgm(out.pgm_path, out.grey, out.width, out.height);
        return out;
    }();
    return made;
}

std::size_t word_count(const std::string& text) {
    std::istringstream in(text);
    std::size_t words = 0;
    for (std::string word; in >> word;) ++words;
    return words;
}

void recognize(benchmark::State& state, const std::vector<std::uint8_t>& pixels) {
    const Page& p = page();
    auto engine = ts::ocr::load_ocr_engine();
    if (!engine) {
        state.SkipWithError(engine.error().c_str());
        return;
    }
    std::size_t words = 0;
    for (auto _ : state) {
        auto lines = ts::ocr::recognize_text(**engine, pixels, p.width, p.height, 300);
        if (!lines) {
            state.SkipWithError(ts::ocr::ocr_error_text(lines.error()).c_str());
            return;
        }
        for (const auto& line : *lines) words += line.size();
    }
    state.counters["words"] = static_cast<double>(words);
}

void BM_RecognizeTextA4(benchmark::State& state) { recognize(state, page().grey); }

void BM_RecognizeTextA4_RendererRgba(benchmark::State& state) { recognize(state, page().rgba); }

void run_tesseract_program(benchmark::State& state, const std::string& options) {
    std::size_t words = 0;
    for (auto _ : state) {
        const auto result =
            ts::cos::testing::run_command("tesseract --dpi 300 " + options + " - 2>/dev/null");
        if (result.exit_code != 0) {
            state.SkipWithError("tesseract failed");
            return;
        }
        words += word_count(result.output);
    }
    state.counters["words"] = static_cast<double>(words);
}

void BM_RecognizeTextA4_TesseractProgram(benchmark::State& state) {
    run_tesseract_program(state, page().pgm_path);
}

void BM_RecognizeTextA4_TesseractProgramOrientation(benchmark::State& state) {
    run_tesseract_program(state, "--psm 1 " + page().pgm_path);
}

void BM_TesseractProgramStartup(benchmark::State& state) {
    const std::string path = "/tmp/ts_bench_ocr_blank.pgm";
    write_pgm(path, std::vector<std::uint8_t>(16 * 16, 255), 16, 16);
    run_tesseract_program(state, path);
}

}  // namespace

BENCHMARK(BM_RecognizeTextA4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeTextA4_TesseractProgram)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeTextA4_TesseractProgramOrientation)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TesseractProgramStartup)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecognizeTextA4_RendererRgba)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The runtime reads its thread limit from the environment when it is
    // loaded, before main: setting it here would reach only the program
    // side, so the benchmark starts itself again with the limit in place.
    if (const char* limit = ::getenv("OMP_THREAD_LIMIT");
        !limit || std::string_view(limit) != "1") {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
        ::execv("/proc/self/exe", argv);
        std::perror("bench_ocr_page: cannot start itself again");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
