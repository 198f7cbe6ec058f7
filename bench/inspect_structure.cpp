// The structure inspection of a 2,000-page file (20 annotations a page, 500
// form fields, 1,000 bookmarks) beside what MuPDF needs for a comparable
// reading: open, page map, each page's box and annotations, and its outline;
// and the inspection of a flat 80,000-page file.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string>

#include "cos/testing/pdf_builder.hpp"
#include "inspect/structure_inspection.hpp"

namespace {

using namespace ts;

// Generates two files in memory, one rich in annotations, fields and bookmarks and one with a very
// long flat page list, and times inspect_structure on both, with MuPDF reading the rich one for
// comparison. Each generator fills a map from object number to body, which is then written in
// number order, with /Size taken from the highest key. The map must therefore not be empty, and
// object 1 must be the catalog, since the trailer names it as the root. The benchmarks compare the
// sizes in the summary with the numbers generated, so a change to a generator needs the same
// change there.
std::string write(const std::map<std::uint32_t, std::string>& objects) {
    cos::testing::PdfBuilder pdf;
    for (const auto& [number, body] : objects) pdf.object(number, body);
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", objects.rbegin()->first + 1));
    pdf.startxref(xref);
    return pdf.str();
}

const cos::SharedBytes& rich_file() {
    static const cos::SharedBytes bytes = [] {
        constexpr std::uint32_t kPages = 2000, kFields = 500, kBookmarks = 1000;
        // The number ranges must stay apart, because assigning to a number already in the map
        // silently replaces that object. Pages take 100 to 2,099, annotations 10,000 to 49,999,
        // fields 60,000 to 60,499 and bookmarks 70,000 to 70,999.
        constexpr std::uint32_t kPage0 = 100, kAnnot0 = 10'000, kField0 = 60'000, kMark0 = 70'000;
        std::map<std::uint32_t, std::string> objects;
        std::string kids, fields;
        for (std::uint32_t p = 0; p < kPages; ++p) {
            std::string annots;
            for (std::uint32_t a = 0; a < 20; ++a) {
                // Twenty consecutive numbers belong to a page: annotation 5 of page 3 is 10,000 +
                // 60 + 5 = 10,065.
                const std::uint32_t number = kAnnot0 + p * 20 + a;
                annots += fmt::format("{} 0 R ", number);
                // Annotations 0, 4, 8, 12 and 16 of a page are links and the other 15 are squares
                // with a note. Over 2,000 pages the squares make 30,000, the number of comments
                // the benchmark expects.
                objects[number] = a % 4 == 0
                                      ? fmt::format(
                                            "<< /Subtype /Link /Rect [0 {0} 50 {1}] /A << /S /URI "
                                            "/URI (https://example.org/{2}) >> >>",
                                            a * 30, a * 30 + 20, number)
                                      : fmt::format(
                                            "<< /Subtype /Square /Rect [0 {} 50 {}] /C [1 0 0] "
                                            "/T (Ann) /Contents (note {}) >>",
                                            a * 30, a * 30 + 20, number);
            }
            objects[kPage0 + p] = fmt::format(
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>", annots);
            kids += fmt::format("{} 0 R ", kPage0 + p);
        }
        for (std::uint32_t f = 0; f < kFields; ++f) {
            // One dictionary is both the form field and its widget. It is reached through the
            // /Fields array of the catalog, for which the references are gathered below.
            objects[kField0 + f] = fmt::format(
                "<< /T (field{}) /FT /Tx /V (value) /Subtype /Widget /Rect [0 0 10 10] /P {} 0 R "
                ">>",
                f, kPage0 + f);
            fields += fmt::format("{} 0 R ", kField0 + f);
        }
        for (std::uint32_t b = 0; b < kBookmarks; ++b) {
            // The bookmarks form one flat chain under object 3: the first has no /Prev and the
            // last no /Next.
            std::string links =
                b + 1 < kBookmarks ? fmt::format("/Next {} 0 R ", kMark0 + b + 1) : "";
            if (b > 0) links += fmt::format("/Prev {} 0 R ", kMark0 + b - 1);
            objects[kMark0 + b] =
                fmt::format("<< /Title (Chapter {}) /Parent 3 0 R {} /Dest [{} 0 R /Fit] >>", b,
                            links, kPage0 + b % kPages);
        }
        // The catalog and both roots come after the loops because they need the gathered
        // references; the map still puts them at the front of the file.
        objects[1] = fmt::format(
            "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /AcroForm << /Fields [{}] >> >>",
            fields);
        objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages);
        objects[3] = fmt::format("<< /First {} 0 R /Last {} 0 R /Count {} >>", kMark0,
                                 kMark0 + kBookmarks - 1, kBookmarks);
        const std::string file = write(objects);
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

const cos::SharedBytes& flat_file() {
    static const cos::SharedBytes bytes = [] {
        std::map<std::uint32_t, std::string> objects;
        std::string kids;
        // One Pages node holds all the pages directly, with no groups between. They take numbers
        // 10 to 80,009, so /Size becomes 80,010.
        for (std::uint32_t i = 0; i < 80'000; ++i) {
            objects[10 + i] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";
            kids += fmt::format("{} 0 R ", 10 + i);
        }
        objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
        objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count 80000 >>", kids);
        const std::string file = write(objects);
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

void BM_InspectStructure(benchmark::State& state) {
    for (auto _ : state) {
        auto summary = inspect::inspect_structure(rich_file(), std::nullopt);
        // The result is tested first, so the sizes are read only when there is a summary.
        if (!summary || summary->comments.size() != 30'000 || summary->form_fields.size() != 500)
            state.SkipWithError("unexpected summary");
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_InspectStructure)->Unit(benchmark::kMillisecond);

// MuPDF's open, page map, page boxes, every page's annotations and links,
// and the outline.
void BM_MupdfPeer(benchmark::State& state) {
    const cos::SharedBytes& bytes = rich_file();
    for (auto _ : state) {
        // A new context per iteration starts with an empty store, so nothing cached by one
        // iteration helps the next; making and dropping it is part of the time.
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_set_warning_callback(
            ctx, [](void*, const char*) {}, nullptr);
        fz_stream* stream = fz_open_memory(ctx, bytes->data(), bytes->size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_load_page_tree(ctx, doc);
        std::size_t annotations = 0;
        for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
            pdf_page* page = pdf_load_page(ctx, doc, i);
            benchmark::DoNotOptimize(pdf_bound_page(ctx, page));
            // MuPDF keeps links out of this list, so the walk meets the 15 squares of a page, and
            // the links need the separate call below.
            for (pdf_annot* a = pdf_first_annot(ctx, page); a; a = pdf_next_annot(ctx, a))
                ++annotations;
            fz_link* links = pdf_load_links(ctx, page);
            fz_drop_link(ctx, links);
            // Dropped inside the loop, so the 2,000 loaded pages are not held until the end, and
            // before the document they belong to.
            fz_drop_page(ctx, &page->super);
        }
        fz_outline* outline = fz_load_outline(ctx, &doc->super);
        fz_drop_outline(ctx, outline);
        // Released from the inside out: page map, document, stream, and last the context that the
        // other calls need.
        pdf_drop_page_tree(ctx, doc);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_context(ctx);
        benchmark::DoNotOptimize(annotations);
    }
}
BENCHMARK(BM_MupdfPeer)->Unit(benchmark::kMillisecond);

void BM_InspectFlat80000Pages(benchmark::State& state) {
    for (auto _ : state) {
        auto summary = inspect::inspect_structure(flat_file(), std::nullopt);
        if (!summary || summary->pages.size() != 80'000) state.SkipWithError("unexpected summary");
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_InspectFlat80000Pages)->Unit(benchmark::kMillisecond);

}  // namespace
