// The optimizer with its standard settings over one page drawing N tiny
// images (2 × 2 samples each), beside MuPDF's clean-up save of that file
// with image recompression; and over one page of N comments placing one
// appearance stream.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "xobject_page.hpp"
#include "optimize/driver.hpp"

namespace {

using namespace ts;

cos::Bytes tiny_images(std::int64_t count) {
    cos::testing::PdfBuilder pdf;
    std::string xobjects;
    std::string content;
    for (std::int64_t i = 0; i < count; ++i) {
        // Image i becomes object 10 + i and is named /Im followed by i, so the resource entry and
        // the content stream can both be derived from the index.
        const auto number = static_cast<std::uint32_t>(10 + i);
        // Twelve bytes are exactly 2 × 2 pixels of three channels. The first byte changes with
        // every image and the last after every 26, giving 26 × 26 = 676 different pictures: image
        // 27 starts with B and ends with b, and image 676 repeats image 0.
        const std::string samples =
            fmt::format("{:c}{:c}{:c}{:c}{:c}{:c}{:c}{:c}{:c}{:c}{:c}{:c}", char('A' + i % 26), 'B',
                        'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', char('a' + i / 26 % 26));
        pdf.stream(number,
                   "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                   "/BitsPerComponent 8",
                   samples);
        xobjects += fmt::format("/Im{} {} 0 R ", i, number);
        // Images are drawn 4 points wide on a grid of 150 columns and 198 rows, so they stay
        // within 600 by 792 points. Image 301 lands at x = 4, y = 8. After 29,700 images the grid
        // starts again at the origin and later images cover earlier ones.
        content +=
            fmt::format("q 4 0 0 4 {} {} cm /Im{} Do Q\n", i % 150 * 4, i / 150 % 198 * 4, i);
    }
    return bench::page_placing_xobjects(pdf, xobjects, content, count);
}

// One page with N comments placing the same appearance stream.
cos::Bytes shared_appearance(std::int64_t count) {
    cos::testing::PdfBuilder pdf;
    std::string annots;
    for (std::int64_t i = 0; i < count; ++i) {
        const auto number = static_cast<std::uint32_t>(10 + i);
        // The squares are 10 points wide on a 12-point grid of 50 columns and 60 rows: comment 51
        // sits at (12, 12), and comment 3000 is back at (0, 0).
        const double x = static_cast<double>(i % 50 * 12);
        const double y = static_cast<double>(i / 50 % 60 * 12);
        // Every comment points at the same normal appearance, object 5, and back at the page,
        // object 3. Only the rectangle differs.
        pdf.object(number, fmt::format("<< /Type /Annot /Subtype /Square /Rect [{} {} {} {}] "
                                       "/AP << /N 5 0 R >> /P 3 0 R >>",
                                       x, y, x + 10, y + 10));
        annots += fmt::format("{} 0 R ", number);
    }
    // Objects 1 to 5 are fixed and the comments start at 10, so the two ranges cannot collide
    // whatever the count.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 "
                              "0 R /Annots [{}] >>",
                              annots));
    pdf.stream(4, "", "0 0 1 rg 10 10 100 100 re f");
    pdf.stream(5, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "1 0 0 RG 0 0 10 10 re S");
    // /Size must be one more than the highest object number. With 1000 comments the last is object
    // 1009, so the size is 1010.
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + count)));
    const std::string& text = pdf.str();
    return cos::Bytes(text.begin(), text.end());
}

// Runs the optimizer with default settings on a newly opened document each round, since a document
// already optimized would give the next round less to do. The clock is stopped while the file
// opens, so parsing is not counted.
void optimize_file(benchmark::State& state, const cos::SharedBytes& file) {
    for (auto _ : state) {
        state.PauseTiming();
        auto document =
            cos::load_document(file, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        state.ResumeTiming();
        if (!document) {
            // After an error is reported the benchmark must not go on to use the document, so the
            // function returns at once.
            state.SkipWithError("the file did not open");
            return;
        }
        auto report =
            optimize::run_optimizer(*document, optimize::OptimizeSettings{},
                                    [](const optimize::OptimizeProgress&) { return true; });
        benchmark::DoNotOptimize(report);
    }
}

void BM_OptimizeSharedAppearance(benchmark::State& state) {
    // The file is built here, before the timed loop is entered.
    optimize_file(state, cos::share_bytes(shared_appearance(state.range(0))));
}
// The second count is a hundred times the first, which shows whether the time grows in step with
// the number of comments.
BENCHMARK(BM_OptimizeSharedAppearance)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OptimizeTinyImages(benchmark::State& state) {
    optimize_file(state, cos::share_bytes(tiny_images(state.range(0))));
}

void BM_MupdfCleanTinyImages(benchmark::State& state) {
    // The stream below reads this memory without copying it, so it has to outlive every round.
    const cos::Bytes file = tiny_images(state.range(0));
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        // The document holds its own reference to the stream, so the caller's can be given up
        // right after opening.
        fz_drop_stream(ctx, stream);
        fz_buffer* buffer = fz_new_buffer(ctx, 1 << 20);
        fz_output* out = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_options write = pdf_default_write_options;
        write.do_garbage = 3;
        write.do_compress = 1;
        // Compressing streams does not by itself cover image streams; this flag includes them.
        write.do_compress_images = 1;
        pdf_write_document(ctx, doc, out, &write);
        // The output is closed to finish writing, then dropped, before the buffer it writes into
        // is released. Opening, writing and this clean-up all fall within the measured round.
        fz_close_output(ctx, out);
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, buffer);
        pdf_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
}

// Both benchmarks take the same three counts, so their times can be compared row by row.
BENCHMARK(BM_OptimizeTinyImages)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfCleanTinyImages)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
