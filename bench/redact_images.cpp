// Image redaction and the shared-resource clean-up at scale.
// - redact_image over a 4,000 × 3,000 image with a mark over its lower-left
//   quarter (decode, blank, encode again), beside MuPDF's pdf_redact_page
//   with the pixel image method on the same page (which also opens the file
//   and loads the page, a small part of its time). The image is RGB behind
//   Flate (argument 0) or a grey scan stored as JPEG behind Flate
//   (argument 1).
// - rewrite_page_resources over 10,000 pages that inherit one root
//   /Resources naming 100 images the rewriting removed and nothing draws.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "filters/jpeg_encode.hpp"
#include "redact/image_redaction.hpp"
#include "redact/shared_resources.hpp"

namespace {

using namespace ts;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Maps the unit square to x 6 to 606 and y 4 to 454. It must equal the cm operands in image_page,
// because redact_image is given the matrix directly while MuPDF reads it from the page.
const cos::Matrix kImageMatrix{600, 0, 0, 450, 6, 4};
// Half of 600 is 300 and half of 450 is 225, so the mark ends at 306 and 229. Image rows start at
// the top, so it covers columns 0 to 1999 of rows 1500 to 2999.
const cos::Rect kMark{6, 4, 306, 229};  // the lower-left quarter

cos::Bytes load_file(const cos::testing::PdfBuilder& pdf) {
    const std::string& text = pdf.str();
    return cos::Bytes(text.begin(), text.end());
}

cos::Bytes rgb_samples() {
    cos::Bytes rgb;
    rgb.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The casts keep the low eight bits, so values wrap. At x = 100, y = 50 the red value
            // is 750 mod 256 = 238, green is 150 and blue is 86. Neighbouring pixels differ, so
            // Flate does not get one flat run.
            rgb.push_back(static_cast<std::uint8_t>(x * 7 + y));
            rgb.push_back(static_cast<std::uint8_t>(y * 3));
            rgb.push_back(static_cast<std::uint8_t>((x ^ y) & 0xFF));
        }
    }
    return rgb;
}

// A page of grey with dark lines of "text", as a scanner writes it.
cos::Bytes scanned_jpeg() {
    cos::Bytes grey(static_cast<std::size_t>(kWidth) * kHeight, 235);
    for (int y = 0; y < kHeight; ++y) {
        // Rows 0 to 29 of every 60 carry text and the other 30 stay background, which gives 50
        // lines over the height.
        if (y % 60 >= 30) continue;
        for (int x = 200; x < kWidth - 200; ++x) {
            // Words are made of blocks 17 pixels wide with every fifth left out, and y / 30 moves
            // the gaps from line to line. At x = 200 the block is 11: dark in the first line (11 %
            // 5 = 1), a gap in the third (15 % 5 = 0).
            if ((x / 17 + y / 30) % 5 != 0) grey[static_cast<std::size_t>(y) * kWidth + x] = 30;
        }
    }
    // If encoding fails, the result is empty data and no error is raised here.
    return filters::encode_jpeg_samples(grey, 1, kWidth, kHeight, 75).value_or(cos::Bytes{});
}

std::string stored(const cos::Bytes& bytes) {
    // The stream object is used only for its compression. Its raw bytes go into the file, and the
    // matching /Filter comes from the caller's entries. For the scan, these bytes are a JPEG
    // wrapped in Flate, so /FlateDecode must precede /DCTDecode.
    const cos::Stream stream = cos::new_flate_stream({}, bytes);
    const auto raw = stream.raw_bytes();
    return std::string(raw.begin(), raw.end());
}

// One page drawing the image over most of it.
cos::Bytes image_page(std::string_view entries, const std::string& data) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 459] /Contents 4 0 R "
               "/Resources << /XObject << /Im1 5 0 R >> >> >>");
    pdf.stream(4, "", "q 600 0 0 450 6 4 cm /Im1 Do Q");
    pdf.stream(5,
               fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} {}", kWidth,
                           kHeight, entries),
               data);
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    return load_file(pdf);
}

const cos::Bytes& image_file(std::int64_t kind) {
    // Both files are built on the first call, whichever kind is asked for, and that call happens
    // before any timed loop.
    static const cos::Bytes rgb = image_page(
        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode", stored(rgb_samples()));
    static const cos::Bytes scan =
        image_page("/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter [/FlateDecode /DCTDecode]",
                   stored(scanned_jpeg()));
    return kind == 0 ? rgb : scan;
}

void BM_RedactImageQuarter(benchmark::State& state) {
    auto document = cos::load_document(cos::share_bytes(image_file(state.range(0))),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    // Object 5 is the image in image_page. It is fetched once, so each iteration hands the same
    // stream to redact_image, and neither opening nor saving is timed.
    const cos::SharedObject image = cos::get_object(*document, 5);
    const std::vector<cos::Rect> marks{kMark};
    bool replaced = true;
    for (auto _ : state) {
        const redact::ImageRedaction outcome =
            redact::redact_image(*document, *image->as_stream(), kImageMatrix, marks);
        // A single iteration without a replacement clears the flag for good, so a partly failed
        // run is reported as an error.
        replaced = replaced && std::holds_alternative<redact::ImageReplaced>(outcome);
    }
    if (!replaced) state.SkipWithError("the image was not redacted");
}

void BM_MupdfRedactImagePixels(benchmark::State& state) {
    const cos::Bytes& file = image_file(state.range(0));
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    int redacted = 0;
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        fz_drop_stream(ctx, stream);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        // The generated file has no annotations, so the mark is created anew on each freshly
        // opened document.
        pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_REDACT);
        const float top = 459;  // annotation space runs down from the top
        // Flips the mark's y values against the page height of 459: 229 becomes 230 and 4 becomes
        // 455. The two swap places, so the smaller value is still passed first.
        pdf_set_annot_rect(ctx, annot,
                           fz_make_rect(kMark.x0, top - kMark.y1, kMark.x1, top - kMark.y0));
        // Here the 0 leaves out black boxes, so the work is on the image's pixels.
        pdf_redact_options options{0, PDF_REDACT_IMAGE_PIXELS};
        redacted += pdf_redact_page(ctx, doc, page, &options);
        pdf_drop_annot(ctx, annot);
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
    if (redacted == 0) state.SkipWithError("MuPDF redacted nothing");
}

// 10,000 pages under a root whose /Resources name 100 removed images.
const cos::Bytes& shared_file() {
    static const cos::Bytes bytes = [] {
        constexpr std::uint32_t pages = 10'000;
        constexpr std::uint32_t images = 100;
        constexpr std::uint32_t first_page = 10;
        // Pages and their contents alternate from object 10 to 20,009, so the images are 20,010 to
        // 20,109 and /Size is 20,110.
        constexpr std::uint32_t first_image = first_page + 2 * pages;
        cos::testing::PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        for (std::uint32_t i = 0; i < pages; ++i)
            kids += fmt::format("{} 0 R ", first_page + 2 * i);
        std::string names;
        for (std::uint32_t i = 0; i < images; ++i)
            names += fmt::format("/Im{} {} 0 R ", i, first_image + i);
        // /Logo is the one image the pages draw, so it has to survive in the same dictionary from
        // which the other 100 names are pruned.
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} /Resources << /XObject << "
                                  "{}/Logo 3 0 R >> >> >>",
                                  kids, pages, names));
        pdf.stream(3,
                   "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8",
                   "x");
        for (std::uint32_t i = 0; i < pages; ++i) {
            pdf.object(first_page + 2 * i,
                       fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} 0 R >>",
                                   first_page + 2 * i + 1));
            pdf.stream(first_page + 2 * i + 1, "",
                       "q 50 0 0 50 10 10 cm /Logo Do Q BT /F1 10 Tf 72 700 Td (Page text) Tj ET");
        }
        for (std::uint32_t i = 0; i < images; ++i) {
            pdf.stream(first_image + i,
                       "/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                       "/ColorSpace /DeviceGray /BitsPerComponent 8",
                       "y");
        }
        pdf.startxref(pdf.table(pdf.all_objects(),
                                fmt::format("/Size {} /Root 1 0 R", first_image + images)));
        return load_file(pdf);
    }();
    return bytes;
}

void BM_RewriteSharedResources(benchmark::State& state) {
    const cos::SharedBytes file = cos::share_bytes(shared_file());
    std::vector<redact::ObjectId> removed;
    // These numbers repeat first_image and the image count, which are local to shared_file.
    // Changing the layout there means changing them here too.
    for (std::uint32_t i = 0; i < 100; ++i) removed.push_back({20'010 + i, 0});
    bool removed_all = true;
    for (auto _ : state) {
        // Opening 10,000 pages is kept out of the timing. It must still happen in each iteration,
        // because the rewriting changes the document and a second pass would find nothing to
        // prune.
        state.PauseTiming();
        auto document =
            cos::load_document(file, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        state.ResumeTiming();
        const auto result = redact::rewrite_page_resources(*document, removed, {});
        // Object 2 is the page tree root that owns the shared /Resources. Unless it is listed as
        // changed, the inherited dictionary was not rewritten, even if the call succeeded.
        removed_all = removed_all && result.has_value() && document->changed_objects.contains(2);
    }
    if (!removed_all) state.SkipWithError("the root's resources were not pruned");
}

// Fixed iteration counts bound the run time of these heavy cases, and both image benchmarks use
// the same five passes and the same two arguments.
BENCHMARK(BM_RedactImageQuarter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MupdfRedactImagePixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RewriteSharedResources)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
