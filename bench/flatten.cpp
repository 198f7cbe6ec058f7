// Flattening the comments of 1,000 pages with ten comments each, and of one
// page with N comments, beside qpdf's annotation flattening of the same
// files. Both open the file from memory, flatten every page and write the
// result to memory.
#include "edit/flatten.hpp"

// qpdf's headers without the old PointerHolder interface.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"

namespace {

using namespace ts;

constexpr int kPages = 1000;
constexpr int kCommentsPerPage = 10;

// Catalog 1, page tree 2, one shared page content 3; each page has its
// own object, ten square comments and their ten appearance streams.
std::string many_comments(int pages_count = kPages, int comments_per_page = kCommentsPerPage) {
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>", "",
        "<< /Length 25 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream"};
    std::string kids;
    for (int p = 0; p < pages_count; ++p) {
        const std::size_t page = bodies.size() + 1;
        kids += fmt::format("{} 0 R ", page);
        std::string annots;
        for (int c = 0; c < comments_per_page; ++c) {
            annots += fmt::format("{} 0 R ", page + 1 + 2 * c);
        }
        bodies.push_back(fmt::format(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R /Annots [{}] >>",
            annots));
        for (int c = 0; c < comments_per_page; ++c) {
            const int x = 20 + c % 10 * 55;
            bodies.push_back(
                fmt::format("<< /Type /Annot /Subtype /Square /Rect [{} 100 {} 160] /C [1 0 0] "
                            "/AP << /N {} 0 R >> >>",
                            x, x + 50, bodies.size() + 2));
            const std::string data = "1 0 0 RG 2 w 1 1 48 58 re S";
            bodies.push_back(fmt::format(
                "<< /Type /XObject /Subtype /Form /BBox [0 0 50 60] /Length {} >>\nstream\n{}\n"
                "endstream",
                data.size(), data));
        }
    }
    bodies[1] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages_count);
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, bodies[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", bodies.size() + 1);
    for (std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       bodies.size() + 1, xref);
    return out;
}

const std::string& sample() {
    static const std::string file = many_comments();
    return file;
}

void BM_FlattenPages(benchmark::State& state) {
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(sample().begin(), sample().end()));
    std::vector<std::uint64_t> pages(kPages);
    for (int i = 0; i < kPages; ++i) pages[i] = static_cast<std::uint64_t>(i);
    for (auto _ : state) {
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        auto count = edit::flatten_pages(*document, pages, edit::CommentScope::AllComments, true);
        if (!count || *count != static_cast<std::size_t>(kPages * kCommentsPerPage)) {
            state.SkipWithError("flattening failed");
            break;
        }
        auto saved = cos::save_document(*document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kCommentsPerPage);
}
BENCHMARK(BM_FlattenPages)->Unit(benchmark::kMillisecond);

void BM_FlattenOnePage(benchmark::State& state) {
    const int comments = static_cast<int>(state.range(0));
    const std::string file = many_comments(1, comments);
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    const std::vector<std::uint64_t> pages{0};
    for (auto _ : state) {
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        auto count = edit::flatten_pages(*document, pages, edit::CommentScope::AllComments, true);
        if (!count || *count != static_cast<std::size_t>(comments)) {
            state.SkipWithError("flattening failed");
            break;
        }
        auto saved = cos::save_document(*document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_FlattenOnePage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QpdfFlattenAnnotations(benchmark::State& state) {
    for (auto _ : state) {
        QPDF pdf;
        pdf.processMemoryFile("sample", sample().data(), sample().size());
        QPDFPageDocumentHelper(pdf).flattenAnnotations();
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kPages * kCommentsPerPage);
}
BENCHMARK(BM_QpdfFlattenAnnotations)->Unit(benchmark::kMillisecond);

}  // namespace
