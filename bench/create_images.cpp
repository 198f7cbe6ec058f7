// Twenty scanned pages made into one PDF, beside ImageMagick's `convert` of
// the same PNG files (one run each, files on disk to files on disk), and the
// export of the PDF's images as PNG files beside MuPDF's
// fz_new_buffer_from_image_as_png on the same image objects.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "create/image_export.hpp"
#include "create/images_to_pdf.hpp"

namespace {

using namespace ts;

// Both export benchmarks also use this as the number of images they must find, one per page.
constexpr int kScans = 20;
// At 200 dpi, 1700 / 200 = 8.5 inches and 2200 / 200 = 11 inches. BM_MupdfImagesAsPng also
// recognises the scans by this width.
constexpr std::uint32_t kWidth = 1700, kHeight = 2200;  // a letter page at 200 dpi

const std::filesystem::path& folder() {
    // The process id keeps two runs on one machine out of each other's files. Only the path is
    // made here; write_scans creates the directory, so it has to run before anything is written
    // below it.
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ts_bench_create_" + std::to_string(::getpid()));
    return path;
}

std::string scan_path(int i) { return (folder() / ("scan" + std::to_string(i) + ".png")).string(); }

// Paper-white pages with lines of grey "text" and a little noise, as PNG
// files on disk.
void write_scans() {
    // Each user of the scans calls this function, because a benchmark filter can leave out the
    // others; the flag makes the repeated calls free.
    static bool written = false;
    if (written) return;
    std::filesystem::create_directories(folder());
    // A fixed start value gives the same pixels on every run, so the figures of different runs
    // compare the same pictures.
    std::uint32_t noise = 12345;
    for (int i = 0; i < kScans; ++i) {
        std::vector<std::uint8_t> rgb(std::size_t{kWidth} * kHeight * 3);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            // A text line is 12 rows high and comes every 36 rows, inside a margin of 150 pixels.
            // The first one covers rows 156 to 167, where y / 12 is 13 and 13 % 3 is 1.
            const bool text_row = (y / 12) % 3 == 1 && y > 150 && y < kHeight - 150;
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                // The unsigned product wraps modulo 2^32, which is well defined and is what this
                // generator relies on.
                noise = noise * 1103515245 + 12345;
                // Within a text line, 9 blank pixels follow every 36 inked ones. The term i * 7
                // shifts the gaps from page to page, so the twenty pictures differ.
                const bool ink =
                    text_row && x > 150 && x < kWidth - 150 && ((x + i * 7) / 9) % 5 != 0;
                // The top three bits add 0 to 7, so paper is 245 to 252 and ink 40 to 47, and the
                // sum cannot overflow a byte.
                const std::uint8_t v = static_cast<std::uint8_t>((ink ? 40 : 245) + (noise >> 29));
                std::uint8_t* p = rgb.data() + (std::size_t{y} * kWidth + x) * 3;
                p[0] = v;
                p[1] = v;
                // Blue is slightly lower than red and green, so the picture is not pure grey and
                // needs its colour channels. The lowest value is 40 - 3 = 37, so nothing wraps
                // below zero.
                p[2] = static_cast<std::uint8_t>(v - 3);
            }
        }
        const cos::Bytes png = create::write_png(kWidth, kHeight, rgb, std::nullopt).value();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // another program opens it.
        std::ofstream(scan_path(i), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    written = true;
}

// A file that cannot be opened gives an empty result, not an error.
cos::Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_CreatePdfFromImages(benchmark::State& state) {
    write_scans();
    // Reading the scans and writing the PDF belong to the timed work, because the external
    // converters also go from files on disk to a file on disk.
    for (auto _ : state) {
        std::vector<cos::Bytes> files;
        std::vector<std::string> names;
        for (int i = 0; i < kScans; ++i) {
            files.push_back(read_file(scan_path(i)));
            names.push_back("scan" + std::to_string(i) + ".png");
        }
        std::vector<create::ImageInput> inputs;
        // Both vectors have stopped growing by now, so no reallocation can move an element that an
        // input was built from.
        for (int i = 0; i < kScans; ++i) inputs.push_back({names[i], files[i]});
        auto made = create::create_pdf_from_images(inputs, false, 72);
        auto bytes = cos::save_document(made.value(), cos::SaveOptions{});
        std::ofstream((folder() / "ours.pdf").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ImageMagickConvert(benchmark::State& state) {
    write_scans();
    // The command is put together before the loop; the timing covers the shell, the start of the
    // process and the conversion.
    std::string command = "convert";
    for (int i = 0; i < kScans; ++i) command += " " + scan_path(i);
    command += " " + (folder() / "magick.pdf").string();
    for (auto _ : state) {
        // Some machines' ImageMagick policy forbids writing PDF files.
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
}

// MuPDF's converter stores the pages' samples without compression: a floor
// for the reading and writing, not a like-for-like peer.
void BM_MutoolConvert(benchmark::State& state) {
    write_scans();
    std::string command = "mutool convert -o " + (folder() / "mutool.pdf").string();
    for (int i = 0; i < kScans; ++i) command += " " + scan_path(i);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("mutool convert failed");
    }
}

const cos::Bytes& scans_pdf() {
    // Built once, on first use, so that both export benchmarks work on the same bytes.
    static const cos::Bytes pdf = [] {
        write_scans();
        std::vector<cos::Bytes> files;
        for (int i = 0; i < kScans; ++i) files.push_back(read_file(scan_path(i)));
        std::vector<create::ImageInput> inputs;
        for (int i = 0; i < kScans; ++i) inputs.push_back({"scan.png", files[i]});
        return cos::save_document(create::create_pdf_from_images(inputs, false, 72).value(),
                                  cos::SaveOptions{})
            .value();
    }();
    return pdf;
}

void BM_ExportPageImages(benchmark::State& state) {
    // Loading stays outside the loop: only the export is timed. The pages are numbered from zero.
    const cos::Document document =
        cos::load_document(cos::share_bytes(scans_pdf()),
                           cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit)
            .value();
    std::vector<std::uint64_t> pages;
    for (std::uint64_t i = 0; i < kScans; ++i) pages.push_back(i);
    for (auto _ : state) {
        auto exported = create::export_page_images(document, pages, 1);
        if (exported.images.size() != kScans) state.SkipWithError("images missing");
        benchmark::DoNotOptimize(exported);
    }
}

void BM_MupdfImagesAsPng(benchmark::State& state) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    const cos::Bytes& bytes = scans_pdf();
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
    fz_stream* stream = fz_open_buffer(ctx, buffer);
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    for (auto _ : state) {
        int count = 0;
        const int objects = pdf_xref_len(ctx, doc);
        // Object 0 heads the list of free objects in a PDF and is never a picture, so the walk
        // starts at 1.
        for (int n = 1; n < objects; ++n) {
            pdf_obj* obj = pdf_new_indirect(ctx, doc, n, 0);
            // The tests keep image streams without a soft mask that are as wide as a scan; the
            // count after the walk confirms that this selects one picture per page.
            if (pdf_is_stream(ctx, obj) &&
                pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Image)) &&
                !pdf_dict_get(ctx, obj, PDF_NAME(SMask)) &&
                pdf_dict_get_int(ctx, obj, PDF_NAME(Width)) == static_cast<int>(kWidth)) {
                fz_image* image = pdf_load_image(ctx, doc, obj);
                fz_buffer* png =
                    fz_new_buffer_from_image_as_png(ctx, image, fz_default_color_params);
                count += png != nullptr;
                // MuPDF counts references: each buffer and image obtained here is dropped once,
                // and the object reference below is dropped whether it matched or not.
                fz_drop_buffer(ctx, png);
                fz_drop_image(ctx, image);
            }
            pdf_drop_obj(ctx, obj);
        }
        // Each page's picture and nothing else.
        if (count != kScans) state.SkipWithError("images missing");
        // The store caches decoded images. Without emptying it, later passes could skip the
        // decoding and time little more than the PNG writing.
        fz_empty_store(ctx);
    }
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    // The context goes last, since every other drop needs it.
    fz_drop_context(ctx);
}

}  // namespace

// The converters work in a child process whose processor time is not counted for this one, so
// wall-clock time is the fair measure for the whole group.
BENCHMARK(BM_CreatePdfFromImages)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageMagickConvert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MutoolConvert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPageImages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MupdfImagesAsPng)->Unit(benchmark::kMillisecond)->UseRealTime();
