// Listing a page's images: a page of 10,000 pictures (half of them clipped)
// through find_page_images beside MuPDF running the same page through a
// device that records every image it is given, apart and turn by turn; and a page that draws a
// form 50,000 times, once with a small form and once with a form of 1 MiB
// of content, through find_page_images_in_forms.
#include "edit/page_images.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/testing/cpu_time.hpp"
#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/form_images.hpp"

namespace {

using namespace ts;

// One page; `content` draws with /Im1 (a 1 × 1 picture) and /Fm1 (object 6).
std::string page_file(const std::string& content, const std::string& form_content) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << "
               "/Im1 5 0 R /Fm1 6 0 R >> >> /Contents 4 0 R >>");
    pdf.stream(4, "", content);
    pdf.stream(5, "/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
               "x");
    pdf.stream(6, "/Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Im1 5 0 R >> >>",
               form_content);
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 7 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

const std::string& many_images_file() {
    static const std::string text = [] {
        std::string content;
        for (int i = 0; i < 10000; ++i) {
            const int x = (i % 100) * 6, y = (i / 100) * 7;
            if (i % 2)
                content +=
                    fmt::format("q {} {} 5 5 re W n 5 0 0 5 {} {} cm /Im1 Do Q\n", x, y, x, y);
            else
                content += fmt::format("q 5 0 0 5 {} {} cm /Im1 Do Q\n", x, y);
        }
        return page_file(content, "");
    }();
    return text;
}

std::string many_forms_content() {
    std::string content;
    for (int i = 0; i < 50000; ++i) content += "q 1 0 0 1 1 1 cm /Fm1 Do Q\n";
    return content;
}

cos::Document open(const std::string& text) {
    return cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

void BM_FindPageImagesOf10000(benchmark::State& state) {
    const cos::Document document = open(many_images_file());
    std::size_t found = 0;
    for (auto _ : state) found = edit::find_page_images(document, 0)->size();
    state.counters["images"] = double(found);
}

struct CountingDevice {
    fz_device super;
    std::size_t images = 0;
};

// MuPDF's document of the 10,000-picture page, opened once.
struct MupdfPage {
    MupdfPage() {
        const std::string& file = many_images_file();
        ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        doc = pdf_open_document_with_stream(ctx, stream);
    }
    ~MupdfPage() {
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_context(ctx);
    }
    MupdfPage(const MupdfPage&) = delete;
    MupdfPage& operator=(const MupdfPage&) = delete;

    // Loads the page and runs it through a device that counts its images.
    std::size_t count_images() const {
        fz_page* page = fz_load_page(ctx, &doc->super, 0);
        auto* device = fz_new_derived_device(ctx, CountingDevice);
        device->super.fill_image = [](fz_context*, fz_device* d, fz_image*, fz_matrix, float,
                                      fz_color_params) {
            ++reinterpret_cast<CountingDevice*>(d)->images;
        };
        fz_run_page(ctx, page, &device->super, fz_identity, nullptr);
        fz_close_device(ctx, &device->super);
        const std::size_t found = device->images;
        fz_drop_device(ctx, &device->super);
        fz_drop_page(ctx, page);
        return found;
    }

    fz_context* ctx = nullptr;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
};

void BM_MupdfImageDeviceOf10000(benchmark::State& state) {
    const MupdfPage mupdf;
    std::size_t found = 0;
    for (auto _ : state) found = mupdf.count_images();
    state.counters["images"] = double(found);
}

// Both listings turn by turn in one thread, so that the load of a shared
// machine falls on both alike; the figure is the median of the turns' CPU
// time ratios (ours over MuPDF's).
void BM_FindPageImagesBesideMupdf(benchmark::State& state) {
    const cos::Document document = open(many_images_file());
    const MupdfPage mupdf;
    std::vector<double> ratios;
    double ours_total = 0, mupdf_total = 0;
    for (auto _ : state) {
        const double start = base::testing::thread_cpu_seconds();
        benchmark::DoNotOptimize(edit::find_page_images(document, 0)->size());
        const double between = base::testing::thread_cpu_seconds();
        benchmark::DoNotOptimize(mupdf.count_images());
        const double end = base::testing::thread_cpu_seconds();
        ours_total += between - start;
        mupdf_total += end - between;
        ratios.push_back((between - start) / std::max(end - between, 1e-9));
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours_total / iterations * 1e3;
    state.counters["mupdf_ms"] = mupdf_total / iterations * 1e3;
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

void forms_page(benchmark::State& state, std::size_t form_bytes) {
    cos::Document document = open(page_file(many_forms_content(), "/Im1 Do"));
    if (form_bytes) {
        // A form of mostly white space, Flate-compressed to a few kilobytes.
        cos::Bytes content(form_bytes, ' ');
        const std::string draw = "/Im1 Do";
        content.insert(content.end(), draw.begin(), draw.end());
        cos::Dictionary dict = cos::get_object(document, 6)->as_stream()->dict;
        cos::dict_remove(dict, "Length");
        cos::set_object(document, 6, 0, cos::Object(cos::new_flate_stream(dict, content)));
    }
    std::size_t found = 0;
    for (auto _ : state) found = edit::find_page_images_in_forms(document, 0)->size();
    state.counters["images"] = double(found);
}

void BM_FindImagesIn50000Forms(benchmark::State& state) { forms_page(state, 0); }
void BM_FindImagesIn50000FormsOf1MiB(benchmark::State& state) { forms_page(state, 1 << 20); }

BENCHMARK(BM_FindPageImagesOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfImageDeviceOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPageImagesBesideMupdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindImagesIn50000Forms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindImagesIn50000FormsOf1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
