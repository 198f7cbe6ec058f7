// Field detection beside MuPDF on the same pages, in one run:
// - BM_RasterPass: detect_fields_raster on a scanned A4 form (the form
//   rendered at 300 dpi and placed on the page as one grey picture, as the
//   picture pass meets it) rendered at the detect job's scale of 2 pixels
//   per point (1190 x 1684 pixels); BM_MupdfRender: MuPDF rendering that
//   page at that scale.
// - BM_VectorPass: detect_fields_vector on a page of 10,000 stroked
//   rectangles (content decoded and parsed each time); BM_MupdfRunPage:
//   MuPDF's fz_run_page of that page into a bounding-box device.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "forms/raster_detection.hpp"
#include "forms/vector_detection.hpp"

namespace {

using namespace ts;

// Builds a whole PDF file by hand, with objects numbered by the order of the calls below: 1
// catalog, 2 page tree, 3 page, 4 content, 5 picture. The bodies refer to one another by these
// fixed numbers, so the calls must keep their order. `picture` is a complete object body,
// dictionary and stream, drawn by the content as /Im0.
std::string one_page(double width, double height, const std::string& content,
                     const std::string& picture = {}) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& body) {
        // Taken before the body is appended, so the offset points at the object's own "N 0 obj".
        // The push also sets the number: the first call leaves one offset and writes object 1.
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size(), body);
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Resources << /Font "
                    "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> {} >> "
                    "/Contents 4 0 R >>",
                    width, height, picture.empty() ? "" : "/XObject << /Im0 5 0 R >>"));
    object(fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content));
    if (!picture.empty()) object(picture);
    const std::size_t xref = out.size();
    // The table counts the free entry 0 as well, so four objects give "0 5". Readers rely on
    // entries of exactly 20 bytes, which is why each has ten padded digits and a space before its
    // newline.
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (const std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size() + 1, xref);
    return out;
}

// An A4 form: 30 labelled boxes, a comb row and ruled lines.
const std::string& form_page() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string pdf = [] {
        std::string content;
        for (int i = 0; i < 30; ++i) {
            // Rows go down from y = 800 to 800 - 29 * 25 = 75, which leaves the comb row at 40 to
            // 60 clear.
            const double y = 800 - i * 25;
            content += fmt::format("BT /F1 10 Tf 40 {} Td (Field {}) Tj ET 120 {} 200 18 re S ",
                                   y + 4, i, y);
            content += fmt::format("350 {} m 550 {} l S\n", y, y);
        }
        // Twelve cells of 15 points, from x = 120 to 300, each sharing an edge with the next. `re`
        // only adds to the path; the single S after the loop strokes them together.
        for (int c = 0; c < 12; ++c) content += fmt::format("{} 40 15 20 re ", 120 + 15 * c);
        content += "S\n";
        return one_page(595, 842, content);
    }();
    return pdf;
}

const std::string& rectangles_page() {
    static const std::string pdf = [] {
        std::string content;
        // A grid of 100 columns and 100 rows: i = 205 is column 5, row 2, at x = 39, y = 26. The
        // steps of 5.8 and 8 are smaller than the 40 x 14 boxes, so neighbours overlap heavily.
        for (int i = 0; i < 10000; ++i) {
            content += fmt::format("{} {} 40 14 re S\n", 10 + (i % 100) * 5.8, 10 + (i / 100) * 8);
        }
        return one_page(612, 842, content);
    }();
    return pdf;
}

// Keeps one document open in MuPDF with its first page loaded. The handlers have to be registered
// before the document is opened by its type.
struct Mupdf {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_buffer* buffer = nullptr;
    fz_stream* stream = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    explicit Mupdf(const std::string& pdf) {
        fz_register_document_handlers(ctx);
        buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size());
        stream = fz_open_buffer(ctx, buffer);
        doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
        page = fz_load_page(ctx, doc, 0);
    }
    // Releases in the reverse order of opening; the context goes last because every other drop
    // needs it.
    ~Mupdf() {
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
        fz_drop_context(ctx);
    }
    // The caller owns the pixmap and drops it with this same context. The final 1 asks for alpha,
    // giving four bytes a pixel, which the row copy in BM_RasterPass counts on.
    fz_pixmap* render(float scale) {
        return fz_new_pixmap_from_page(ctx, page, fz_scale(scale, scale), fz_device_rgb(ctx), 1);
    }
};

// The form as MuPDF renders it at 300 dpi, as an image on an A4 page.
const std::string& scanned_form_page() {
    static const std::string pdf = [] {
        Mupdf form(form_page());
        // 72 points make an inch, so 300 / 72 turns 595 x 842 points into about 2479 x 3508
        // pixels. Grey without alpha is one byte a pixel, as the image dictionary below declares.
        fz_pixmap* scan = fz_new_pixmap_from_page(
            form.ctx, form.page, fz_scale(300.f / 72, 300.f / 72), fz_device_gray(form.ctx), 0);
        const int w = fz_pixmap_width(form.ctx, scan), h = fz_pixmap_height(form.ctx, scan);
        const int stride = fz_pixmap_stride(form.ctx, scan);
        std::string grey;
        for (int row = 0; row < h; ++row) {
            const char* line = reinterpret_cast<const char*>(fz_pixmap_samples(form.ctx, scan)) +
                               std::ptrdiff_t{row} * stride;
            // Takes w bytes of each row and leaves out any padding up to the stride, since a PDF
            // image of 8-bit grey has its rows packed.
            grey.append(line, static_cast<std::size_t>(w));
        }
        fz_drop_pixmap(form.ctx, scan);
        // An image fills the unit square, so this matrix stretches it over the full page.
        return one_page(595, 842, "q 595 0 0 842 0 0 cm /Im0 Do Q",
                        fmt::format("<< /Type /XObject /Subtype /Image /Width {} /Height {} "
                                    "/ColorSpace /DeviceGray /BitsPerComponent 8 /Length {} "
                                    ">>\nstream\n{}\nendstream",
                                    w, h, grey.size(), grey));
    }();
    return pdf;
}

// The page is opened before the loop, so building the scan and loading the file stay out of the
// time. Each iteration drops its pixmap to keep memory level.
void BM_MupdfRender(benchmark::State& state) {
    Mupdf mupdf(scanned_form_page());
    for (auto _ : state) {
        fz_pixmap* pixmap = mupdf.render(2);
        benchmark::DoNotOptimize(fz_pixmap_samples(mupdf.ctx, pixmap));
        fz_drop_pixmap(mupdf.ctx, pixmap);
    }
}
BENCHMARK(BM_MupdfRender)->Unit(benchmark::kMillisecond);

// MuPDF renders the input once, before the loop; only the detector is timed.
void BM_RasterPass(benchmark::State& state) {
    Mupdf mupdf(scanned_form_page());
    fz_pixmap* pixmap = mupdf.render(2);
    const int w = fz_pixmap_width(mupdf.ctx, pixmap), h = fz_pixmap_height(mupdf.ctx, pixmap);
    const int stride = fz_pixmap_stride(mupdf.ctx, pixmap);
    std::vector<std::uint8_t> rgba;
    for (int row = 0; row < h; ++row) {
        const unsigned char* line = fz_pixmap_samples(mupdf.ctx, pixmap) + row * stride;
        // Four bytes for each pixel, without row padding: a width of 1190 adds 4,760 bytes.
        rgba.insert(rgba.end(), line, line + 4 * w);
    }
    fz_drop_pixmap(mupdf.ctx, pixmap);
    std::size_t boxes = 0;
    for (auto _ : state) {
        // The last argument is the scale of the pixels and has to change together with render(2)
        // above.
        const forms::DetectedShapes shapes = forms::detect_fields_raster(
            rgba, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 2);
        boxes = shapes.boxes.size() + shapes.lines.size();
        benchmark::DoNotOptimize(boxes);
    }
    state.counters["shapes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_RasterPass)->Unit(benchmark::kMillisecond);

// Loading the page is left out of the time, while making, closing and dropping the device counts
// in every iteration.
void BM_MupdfRunPage(benchmark::State& state) {
    Mupdf mupdf(rectangles_page());
    for (auto _ : state) {
        fz_rect bounds = fz_empty_rect;
        fz_device* device = fz_new_bbox_device(mupdf.ctx, &bounds);
        fz_run_page(mupdf.ctx, mupdf.page, device, fz_identity, nullptr);
        // Closing comes before dropping, as MuPDF expects of a device that has finished its work.
        fz_close_device(mupdf.ctx, device);
        fz_drop_device(mupdf.ctx, device);
        benchmark::DoNotOptimize(bounds);
    }
}
BENCHMARK(BM_MupdfRunPage)->Unit(benchmark::kMillisecond);

// The document is opened once, outside the time; each iteration runs the detector on page index 0.
void BM_VectorPass(benchmark::State& state) {
    const std::string& pdf = rectangles_page();
    const auto document = cos::load_document(cos::share_bytes(cos::Bytes(pdf.begin(), pdf.end())),
                                             cos::OpenCredentials::password(), 1 << 30);
    // Returning before the loop leaves the run marked as failed instead of reading an empty
    // result.
    if (!document) {
        state.SkipWithError("the page did not open");
        return;
    }
    std::size_t boxes = 0;
    for (auto _ : state) {
        boxes = forms::detect_fields_vector(*document, 0).boxes.size();
        benchmark::DoNotOptimize(boxes);
    }
    state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_VectorPass)->Unit(benchmark::kMillisecond);

}  // namespace
