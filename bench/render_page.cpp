// Milliseconds per page for the page renderer and, in the same run, for plain
// MuPDF rendering of the same pages (fz_new_pixmap_from_page), at zoom 1, 2
// and 4 on a text-heavy and an image-heavy page. The page renderer starts
// every request with an empty cache; plain MuPDF is measured both with its
// cache kept warm across renders and emptied after each, like ours. Once
// each, beside plain MuPDF: a page of 50,000 comments on one spot, and a
// page of 50,000 texts drawn on one spot.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/page_renderer.hpp"
#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using ts::render::fixtures::PdfBuilder;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Adds the contents, page, tree and catalog to a builder that may already hold objects, such as
// the pictures of image_page. resources is the text of a whole dictionary, written straight into
// the page.
std::vector<std::uint8_t> page_pdf(PdfBuilder& pdf, const std::string& resources,
                                   const std::string& content) {
    // Page and tree refer to each other, so the numbers are reserved first and the objects filled
    // in once the page's own number is known.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int contents = pdf.add_stream("", content);
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 612 792] /Resources " +
                resources + " /Contents " + ref(contents) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    return pdf.finish(catalog);
}

// A letter page of small type: 70 lines of about 100 characters in two faces.
std::vector<std::uint8_t> text_page() {
    std::string content = "BT /F1 9 Tf 11 TL 36 760 Td ";
    const std::string words =
        "The quick brown fox jumps over the lazy dog while the renderer counts every glyph ";
    for (int line = 0; line < 70; ++line) {
        if (line % 10 == 0) content += line % 20 == 0 ? "/F2 9 Tf " : "/F1 9 Tf ";
        content += "(" + words.substr(line % 7) + words.substr(0, 20) + ") '\n";
    }
    content += "ET";
    PdfBuilder pdf;
    return page_pdf(pdf,
                    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> "
                    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                    content);
}

// Four photographs of 800 × 600 pixels, Flate-compressed, over the page.
std::vector<std::uint8_t> image_page() {
    PdfBuilder pdf;
    std::string resources = "<< /XObject << ";
    std::string content;
    for (int i = 0; i < 4; ++i) {
        constexpr int w = 800, h = 600;
        // Three bytes per pixel, 1,440,000 in all, in rows without padding, as /DeviceRGB at 8
        // bits expects.
        std::vector<std::uint8_t> raw(std::size_t{w} * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &raw[(static_cast<std::size_t>(y) * w + x) * 3];
                // The sine keeps the value between 1 and 255, so the cast cannot overflow. i
                // shifts the pattern, so the four pictures are different streams.
                p[0] = static_cast<std::uint8_t>(128 + 127 * std::sin((x + i * 40) * 0.02));
                p[1] = static_cast<std::uint8_t>(128 + 127 * std::cos(y * 0.03 + i));
                p[2] = static_cast<std::uint8_t>((x * y + i * 31) % 251);
            }
        // compressBound gives the largest size the result can need. compress then sets size to the
        // real length, and the resize cuts off the unused tail, which would otherwise end up in
        // the stream.
        uLongf size = compressBound(raw.size());
        std::string packed(size, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &size, raw.data(), raw.size());
        packed.resize(size);
        const int image = pdf.add_stream(
            "/Type /XObject /Subtype /Image /Width 800 /Height 600 /ColorSpace /DeviceRGB "
            "/BitsPerComponent 8 /Filter /FlateDecode",
            packed);
        resources += "/Im" + std::to_string(i) + " " + ref(image) + " ";
        // Two columns and two rows: picture 3 goes to x = 36 + 280 = 316, y = 420 - 320 = 100. At
        // 260 by 195 the placed size keeps the 4:3 shape of 800 by 600.
        const int x = 36 + (i % 2) * 280, y = 420 - (i / 2) * 320;
        content += "q 260 0 0 195 " + std::to_string(x) + " " + std::to_string(y) + " cm /Im" +
                   std::to_string(i) + " Do Q ";
    }
    resources += ">> >>";
    return page_pdf(pdf, resources, content);
}

// 50,000 text comments on one spot, each with an appearance of its own.
std::vector<std::uint8_t> crowded_page() {
    constexpr int kNotes = 50'000;
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // Every comment names its page in /P and the page lists every comment, so the page's number is
    // reserved before either is written.
    const int page = pdf.reserve();
    std::string annots;
    for (int i = 0; i < kNotes; ++i) {
        // Each appearance brings its own form and its own font dictionary, so no two comments
        // share an object that could be loaded once for both. The /BBox is as large as the
        // comment's /Rect, 20 by 20, so it is drawn unscaled.
        const int look = pdf.add_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /Font << /F1 << "
            "/Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
            "1 1 0 rg 0 0 20 20 re f BT /F1 9 Tf 2 6 Td (n" + std::to_string(i) + ") Tj ET");
        annots += ref(pdf.add("<< /Type /Annot /Subtype /Text /Rect [100 600 120 620] /P " +
                              ref(page) + " /Contents (note " + std::to_string(i) + ") /AP << /N " +
                              ref(look) + " >> >>")) +
                  " ";
    }
    const int contents = pdf.add_stream("", "BT /F1 12 Tf 72 720 Td (Notes) Tj ET");
    pdf.set(page, "<< /Type /Page /Parent " + ref(tree) +
                      " /MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Type /Font "
                      "/Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents " +
                      ref(contents) + " /Annots [" + annots + "] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    return pdf.finish(catalog);
}

// 50,000 text objects drawn on one spot of the page content.
std::vector<std::uint8_t> stacked_text_page() {
    std::string content;
    for (int i = 0; i < 50'000; ++i)
        content += "BT /F1 12 Tf 72 700 Td (text " + std::to_string(i) + ") Tj ET\n";
    PdfBuilder pdf;
    return page_pdf(pdf,
                    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                    content);
}

// Kind 0 is the text page, 2 the comments and 3 the stacked texts; anything else gives the
// pictures. The first two are built on the first call whatever the kind, while the large ones wait
// until they are asked for, so a run without them does not pay for them.
const std::vector<std::uint8_t>& page_bytes(int kind) {
    static const std::vector<std::uint8_t> text = text_page();
    static const std::vector<std::uint8_t> images = image_page();
    if (kind == 2) {
        static const std::vector<std::uint8_t> crowded = crowded_page();
        return crowded;
    }
    if (kind == 3) {
        static const std::vector<std::uint8_t> stacked = stacked_text_page();
        return stacked;
    }
    return kind == 0 ? text : images;
}

void set_label(benchmark::State& state) {
    // The order has to follow the kinds of page_bytes, since the first argument indexes this list
    // directly; a new kind needs an entry in both.
    const char* kinds[] = {"text", "images", "50,000 comments", "50,000 texts"};
    state.SetLabel(std::string(kinds[state.range(0)]) + " zoom " + std::to_string(state.range(1)));
}

void BM_PageRenderer(benchmark::State& state) {
    // The renderer gets a shared copy of the bytes, made before the loop. The renderer itself is
    // also set up once, so the figure covers requests and not the setup.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(page_bytes(state.range(0)));
    ts::render::PageRenderer renderer = ts::render::new_page_renderer(bytes, {});
    // The second benchmark argument is the zoom. The request stays the same for all iterations.
    const ts::render::RenderRequest request{
        0, 0, ts::render::WholePage{}, static_cast<float>(state.range(1)), false, false};
    for (auto _ : state) {
        ts::render::RenderResult result = ts::render::run_render_request(renderer, request);
        if (result.error) state.SkipWithError(result.error->c_str());
        // Keeps the compiler from treating the pixels as unused.
        benchmark::DoNotOptimize(result.pixels.data());
    }
    set_label(state);
}

void BM_PlainMupdf(benchmark::State& state) {
    // Created outside the loop and kept across renders, so from the second iteration on a render
    // can use what earlier ones left in the cache.
    ts::render::fixtures::MupdfReference mupdf(page_bytes(state.range(0)));
    for (auto _ : state) {
        auto raster = mupdf.render(0, static_cast<float>(state.range(1)));
        benchmark::DoNotOptimize(raster.rgb.data());
    }
    set_label(state);
}

void BM_PlainMupdfCold(benchmark::State& state) {
    ts::render::fixtures::MupdfReference mupdf(page_bytes(state.range(0)));
    for (auto _ : state) {
        auto raster = mupdf.render(0, static_cast<float>(state.range(1)));
        benchmark::DoNotOptimize(raster.rgb.data());
        // Emptying the cache after a render leaves the next one to start cold. It happens inside
        // the loop, so its own cost is part of the figure.
        mupdf.forget_caches();
    }
    set_label(state);
}

// Six runs, two kinds at three zooms. The order in Args is the one the benchmarks read back:
// range(0) is the kind, range(1) the zoom.
void page_arguments(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int zoom : {1, 2, 4}) b->Args({kind, zoom});
    b->Unit(benchmark::kMillisecond);
}

// The crowded page once: at zoom 1 beside plain MuPDF drawing the page with
// its annotations.
void crowded_arguments(benchmark::internal::Benchmark* b) {
    for (int kind : {2, 3}) b->Args({kind, 1});
    // A fixed single iteration stops the library from repeating these slow pages to settle the
    // time. It also means plain MuPDF draws them without a cache from an earlier render.
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_PageRenderer)->Apply(page_arguments);
BENCHMARK(BM_PageRenderer)->Apply(crowded_arguments);
BENCHMARK(BM_PlainMupdf)->Apply(crowded_arguments);
BENCHMARK(BM_PlainMupdf)->Apply(page_arguments);
// The crowded pages are not registered here, since their one render in BM_PlainMupdf already
// starts cold.
BENCHMARK(BM_PlainMupdfCold)->Apply(page_arguments);

}  // namespace
