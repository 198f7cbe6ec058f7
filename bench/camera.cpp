// The camera clean-up. "BM_StraightenPage": straighten_page of a 6000 x 4000 photograph (24
// megapixels) onto its sheet's quadrilateral; "BM_ImageMagickDistort": `convert -distort
// Perspective` of the same picture as a PAM file onto the same output size (a whole run of the
// program, as a user would start it). "BM_EnhanceCameraPage": enhance_camera_page of an A4 page
// holding a 300-dpi photograph (2480 x 3508), colour mode, then undone.
#include "engine/camera.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "create/image_export.hpp"
#include "engine/derived_documents.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/testing/camera_photo.hpp"

namespace {

using ts::geom::PageCorners;

constexpr std::uint32_t kWide = 6000, kHigh = 4000;
// Corners run from top left to top right, bottom right and bottom left, in pixels with y growing
// downwards. The target points given to convert below follow the same order.
const PageCorners kSheet{{{900, 420}, {5200, 610}, {5020, 3650}, {700, 3480}}};

// Made on the first call and kept, so the two benchmarks that use it work on identical pixels.
// Both call it before their loops, which keeps its making out of the timing.
const ts::engine::testing::SheetPhoto& photo() {
    static const auto made = ts::engine::testing::sheet_photo(kWide, kHigh, kSheet);
    return made;
}

std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "ts_bench_camera";
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

void BM_StraightenPage(benchmark::State& state) {
    const auto& p = photo();
    for (auto _ : state) {
        auto picture = ts::engine::straighten_page(p.rgba, kWide, kHigh, kSheet);
        if (!picture) state.SkipWithError(picture.error().c_str());
        benchmark::DoNotOptimize(picture);
    }
}

void BM_ImageMagickDistort(benchmark::State& state) {
    const auto& p = photo();
    const std::filesystem::path in = folder() / "photo.pam";
    {
        // The enclosing block closes the stream, so the whole file is written out before convert
        // reads it.
        std::ofstream out(in, std::ios::binary);
        // Four channels with a maximum of 255 mean one byte per sample, so the RGBA buffer can
        // follow the header unchanged.
        out << "P7\nWIDTH " << kWide << "\nHEIGHT " << kHigh
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        out.write(reinterpret_cast<const char*>(p.rgba.data()),
                  static_cast<std::streamsize>(p.rgba.size()));
    }
    // One untimed run supplies the output size, so that convert produces a picture of the same
    // width and height.
    const auto straight = ts::engine::straighten_page(p.rgba, kWide, kHigh, kSheet).value();
    const std::string w = std::to_string(straight.width), h = std::to_string(straight.height);
    std::string points;
    const std::string targets[4] = {"0,0", w + ",0", w + "," + h, "0," + h};
    // Pairs each source corner with its target: (900, 420) goes to 0,0 and (5020, 3650) to w,h.
    for (std::size_t i = 0; i < 4; ++i)
        points += std::to_string(kSheet[i].x) + "," + std::to_string(kSheet[i].y) + " " +
                  targets[i] + " ";
    // The viewport fixes the output to w by h pixels from the origin. The quotes keep the paths
    // and the list of points, which contains spaces, as single arguments in the shell.
    const std::string command =
        "convert '" + in.string() + "' -virtual-pixel white -define distort:viewport=" + w + "x" +
        h + "+0+0 -distort Perspective '" + points + "' '" + (folder() / "out.pam").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert did not run");
    }
}

void BM_EnhanceCameraPage(benchmark::State& state) {
    constexpr std::uint32_t w = 2480, h = 3508;
    const PageCorners sheet{{{300, 260}, {2200, 330}, {2120, 3300}, {240, 3200}}};
    const auto page_photo = ts::engine::testing::sheet_photo(w, h, sheet);
    const auto png = ts::create::write_png(w, h, page_photo.rgb, std::nullopt).value();
    ts::engine::Engine engine;
    const ts::create::ImageInput input{"photo.png", png};
    const auto pdf = ts::engine::create_source_document(engine, std::span(&input, 1), true, 300);
    const auto opened = ts::engine::open_session_guarded(engine, "photo.pdf", std::nullopt,
                                                         pdf.value(), std::nullopt);
    if (!opened) return state.SkipWithError("the photograph did not open");
    // Pixels at 300 dpi become points at 72 per inch, and y is flipped because PDF pages measure
    // it from the bottom. The corner (300, 260) becomes x = 300 * 72 / 300 = 72 and y = (3508 -
    // 260) * 72 / 300, about 779.5.
    PageCorners in_page;
    for (std::size_t i = 0; i < 4; ++i)
        in_page[i] = {sheet[i].x * 72 / 300, (h - sheet[i].y) * 72 / 300};
    for (auto _ : state) {
        if (!ts::engine::enhance_camera_page(engine, *opened, 0, in_page,
                                             ts::engine::CleanupMode::Colour, 50))
            state.SkipWithError("the enhancement failed");
        // Undoing puts the original page back, so each pass enhances the same input and not the
        // last pass's result. The pause keeps that work out of the measured time.
        state.PauseTiming();
        (void)ts::engine::undo_edit(engine, *opened);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_StraightenPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImageMagickDistort)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EnhanceCameraPage)->Unit(benchmark::kMillisecond)->Iterations(3);
