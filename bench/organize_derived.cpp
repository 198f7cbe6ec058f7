// New files from pages, each round from the file's bytes to the written
// result: extracting 100 pages of a 1,000-page file beside
// `qpdf --empty --pages in.pdf 1-100 --` (libqpdf: addPage, then QPDFWriter),
// and combining ten 100-page files beside qpdf's page selection over ten
// files. The pages share one resources dictionary of 20 images (each page
// draws one), so extraction also prunes the names the pages do not draw.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <deque>
#include <memory>
#include <numeric>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "organize/combine.hpp"
#include "organize/derived_document.hpp"

namespace {

using namespace ts;

// Builds a PDF as text, passes it once through load and save, and times four loops over the
// resulting bytes. The input is made before each loop starts, so a round covers only parsing, page
// work and writing. In the ts loops, load feeds organize, whose result goes to save_document; in
// the qpdf loops, pages are added to an empty target that qpdf_written_size writes to memory. Both
// members of a pair get input from the same pages_file call, and results stay in memory, so disk
// speed plays no part.
constexpr int kImages = 20;

// /Length counts only the data: the newline before endstream lies outside it. Empty `entries` are
// fine and just leave an extra space in the dictionary.
std::string stream_object(std::int64_t number, const std::string& entries,
                          const std::string& data) {
    return fmt::format("{} 0 obj\n<< {} /Length {} >>\nstream\n{}\nendstream\nendobj\n", number,
                       entries, data.size(), data);
}

// The load result is unpacked without a check, so `bytes` must be a file that loads with these
// credentials and limit. The move takes the document out of the temporary result instead of
// copying it.
cos::Document load(const cos::SharedBytes& bytes) {
    return std::move(
        *cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit));
}

// `pages` pages (objects 100..) under one resources dictionary (3) of a
// font and 20 images, written through a full save so that both readers
// find cross-reference data.
cos::SharedBytes pages_file(std::int64_t pages) {
    std::string out =
        "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n"
        "<< /Type /Pages /Kids [";
    // Pages take the even numbers and their contents the odd ones: page 3 is object 106 and its
    // content 107. The images end at object 29, so the two ranges cannot meet.
    for (std::int64_t i = 0; i < pages; ++i) out += fmt::format("{} 0 R ", 100 + 2 * i);
    // MediaBox and Resources sit on the page tree node and the pages inherit them, which is how
    // one dictionary serves them all.
    out += fmt::format("] /Count {} /MediaBox [0 0 612 792] /Resources 3 0 R >>\nendobj\n", pages);
    out += "3 0 obj\n<< /Font << /F1 4 0 R >> /XObject << ";
    for (int i = 0; i < kImages; ++i) out += fmt::format("/Im{} {} 0 R ", i, 10 + i);
    out +=
        ">> >>\nendobj\n4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n";
    for (int i = 0; i < kImages; ++i) {
        // A 4 by 4 picture at 8 bits of gray needs 16 bytes. The fill letter runs from 'a' to 't',
        // so no two images hold the same data.
        out += stream_object(10 + i,
                             "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace "
                             "/DeviceGray /BitsPerComponent 8",
                             std::string(16, static_cast<char>('a' + i)));
    }
    for (std::int64_t i = 0; i < pages; ++i) {
        out += fmt::format("{} 0 obj\n<< /Type /Page /Parent 2 0 R /Contents {} 0 R >>\nendobj\n",
                           100 + 2 * i, 101 + 2 * i);
        // Page 23 draws /Im3. Twenty pages in a row use every image, so the 100 extracted pages
        // need all 20 between them, though each page needs one name.
        out += stream_object(
            101 + 2 * i, "",
            fmt::format("BT /F1 24 Tf 72 700 Td (Page {}) Tj ET q 100 0 0 100 72 72 cm /Im{} Do Q",
                        i, i % kImages));
    }
    // The text ends without a cross-reference table or startxref, so the load on the next line has
    // to find the objects by itself.
    out += "trailer\n<< /Root 1 0 R >>\n";
    const cos::Document repaired = load(cos::share_bytes(cos::Bytes(out.begin(), out.end())));
    return cos::share_bytes(*cos::save_document(repaired, cos::SaveOptions{}));
}

std::vector<std::uint64_t> first_pages(std::uint64_t count) {
    std::vector<std::uint64_t> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

// The memory output must be chosen before write(), and the buffer can be fetched only after it.
// getBuffer() hands ownership to the caller; the temporary unique_ptr frees it once the size is
// read.
std::size_t qpdf_written_size(QPDF& pdf) {
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    return std::unique_ptr<Buffer>(writer.getBuffer())->getSize();
}

void BM_ExtractPages(benchmark::State& state) {
    const cos::SharedBytes bytes = pages_file(1000);
    const std::vector<std::uint64_t> indices = first_pages(100);
    for (auto _ : state) {
        const cos::Document source = load(bytes);
        auto built = organize::build_document_from_pages(source, indices);
        auto saved = cos::save_document(*built, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved->size());
    }
}
BENCHMARK(BM_ExtractPages)->Unit(benchmark::kMillisecond);

void BM_QpdfExtractPages(benchmark::State& state) {
    const cos::SharedBytes bytes = pages_file(1000);
    for (auto _ : state) {
        QPDF source;
        // qpdf reads straight from this memory without copying it, so `bytes` has to outlive
        // `source`.
        source.processMemoryFile("in.pdf", reinterpret_cast<const char*>(bytes->data()),
                                 bytes->size());
        QPDF target;
        target.emptyPDF();
        QPDFPageDocumentHelper pages(target);
        // The list covers all 1,000 pages although only the first 100 are used.
        const std::vector<QPDFPageObjectHelper> all = QPDFPageDocumentHelper(source).getAllPages();
        for (std::size_t i = 0; i < 100; ++i) pages.addPage(all[i], false);
        benchmark::DoNotOptimize(qpdf_written_size(target));
    }
}
BENCHMARK(BM_QpdfExtractPages)->Unit(benchmark::kMillisecond);

void BM_CombineFiles(benchmark::State& state) {
    const cos::SharedBytes bytes = pages_file(100);
    for (auto _ : state) {
        // `parts` keeps pointers to the documents. A deque leaves its elements in place when it
        // grows at the end; a vector would move them and leave the earlier pointers dangling.
        std::deque<cos::Document> sources;
        std::vector<organize::CombinePart> parts;
        for (std::uint64_t i = 0; i < 10; ++i) {
            sources.push_back(load(bytes));
            parts.push_back({fmt::format("file {}", i), &sources.back(), i, std::nullopt});
        }
        auto combined = organize::combine_sources(parts, false);
        auto saved = cos::save_document(combined->document, cos::SaveOptions{});
        benchmark::DoNotOptimize(saved->size());
    }
}
BENCHMARK(BM_CombineFiles)->Unit(benchmark::kMillisecond);

void BM_QpdfCombineFiles(benchmark::State& state) {
    const cos::SharedBytes bytes = pages_file(100);
    for (auto _ : state) {
        // The sources are declared before the target and live until it is written, because copied
        // streams may still read their data from the source file at that time. The deque also
        // builds each QPDF in place, with no copy or move.
        std::deque<QPDF> sources;
        QPDF target;
        target.emptyPDF();
        QPDFPageDocumentHelper pages(target);
        for (int i = 0; i < 10; ++i) {
            QPDF& source = sources.emplace_back();
            source.processMemoryFile("in.pdf", reinterpret_cast<const char*>(bytes->data()),
                                     bytes->size());
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages()) {
                pages.addPage(page, false);
            }
        }
        benchmark::DoNotOptimize(qpdf_written_size(target));
    }
}
BENCHMARK(BM_QpdfCombineFiles)->Unit(benchmark::kMillisecond);

}  // namespace
