// FDF export of a page with 10,000 comments that share one border style,
// beside qpdf copying the same annotation objects into a new file
// (QPDF::copyForeignObject) and writing it to memory. Export should stay
// within 1.5 times qpdf's time.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "cos/open.hpp"
#include "xfdf/fdf_writer.hpp"

namespace {

using namespace ts;

constexpr int kComments = 10'000;
// Objects 1 to 4 are the catalog, the page tree, the page and the shared border style, so comment
// i is object 5 + i and the last is 10,004. An object added before the comments must move this
// number too.
constexpr int kFirstComment = 5;

std::string commented_file() {
    std::string out =
        "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [";
    for (int i = 0; i < kComments; ++i) out += fmt::format("{} 0 R ", kFirstComment + i);
    out += "] >>\nendobj\n4 0 obj\n<< /W 2 /S /D /D [3 1] >>\nendobj\n";
    for (int i = 0; i < kComments; ++i) {
        // Comment 1234 becomes object 1239, named c1234, with the rectangle [234 10 244 20]. The
        // left edge wraps at 500, which keeps the squares within the page's width of 612.
        out += fmt::format(
            "{} 0 obj\n<< /Type /Annot /Subtype /Square /Rect [{} 10 {} 20] /NM (c{}) "
            "/T (Reviewer) /Contents (Comment number {}) /C [1 0 0] /F 4 /BS 4 0 R >>\nendobj\n",
            kFirstComment + i, i % 500, i % 500 + 10, i, i);
    }
    out += "trailer\n<< /Root 1 0 R >>\n";  // no table: opening repairs
    return out;
}

void BM_ExportFdf(benchmark::State& state) {
    const std::string text = commented_file();
    // The document is opened once, and value() throws if that fails. It's const, so the export can
    // reuse it in each pass without a copy.
    const cos::Document document =
        cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                           cos::OpenCredentials::password(), cos::kFullDecodeLimit)
            .value();
    for (auto _ : state) {
        auto bytes = xfdf::export_fdf(document, true, false, "bench.pdf");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ExportFdf)->Unit(benchmark::kMillisecond);

void BM_QpdfCopyAnnotations(benchmark::State& state) {
    const std::string text = commented_file();
    QPDF source;
    // qpdf reads from this memory without copying it, so text must outlive source; declaring it
    // first ensures that.
    source.processMemoryFile("bench.pdf", text.data(), text.size());
    for (auto _ : state) {
        // A target remembers what it has copied from a source. Within one pass the shared border
        // style is therefore copied once, and a fresh target makes the next pass copy everything
        // again.
        QPDF target;
        target.emptyPDF();
        QPDFObjectHandle list = QPDFObjectHandle::newArray();
        for (int i = 0; i < kComments; ++i) {
            list.appendItem(target.copyForeignObject(source.getObjectByID(kFirstComment + i, 0)));
        }
        // The writer emits only objects it can reach from the trailer. Hanging the list on the
        // catalog is what gets the annotations written.
        target.getRoot().replaceKey("/Annots", list);
        QPDFWriter writer(target);
        writer.setOutputMemory();
        writer.write();
        benchmark::DoNotOptimize(writer.getBufferSharedPointer());
    }
}
BENCHMARK(BM_QpdfCopyAnnotations)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines the program's main, so no other source linked with this one may define it as well.
BENCHMARK_MAIN();
