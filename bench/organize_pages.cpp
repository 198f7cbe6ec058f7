// Deleting every other page of a 10,000-page file in which every page has a
// link to the next page and a bookmark, beside MuPDF's pdf_delete_page_range
// and qpdf's page removal; and inserting 1,000 pages from another file,
// beside the page copying that `qpdf --pages` does. Every round opens the
// file, as the other tools must, since each edit changes it.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "bookmarked_document.hpp"
#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "organize/page_deletion.hpp"
#include "organize/page_import.hpp"

namespace {

using namespace ts;

// Objects 1 catalog, 2 pages, 3 outline root; page i is 10 + 4i, its
// content 11 + 4i, its link 12 + 4i and its bookmark 13 + 4i.
std::string linked_pages_file(std::int64_t pages) {
    // The last bookmark has the highest number, 13 + 4 * (pages - 1) = 9 + 4 * pages, which is
    // exactly the last index of this vector.
    std::vector<std::string> bodies(static_cast<std::size_t>(10 + 4 * pages));
    auto page = [](std::int64_t i) { return 10 + 4 * i; };
    bodies[1] = "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>";
    std::string kids;
    for (std::int64_t i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", page(i));
    bodies[2] =
        fmt::format("<< /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 612 792] >>", kids, pages);
    // /First is the bookmark of page 0. At least one page is needed: with 10 pages /Last is 46 + 3
    // = 49, but with none it would name an object that is no bookmark.
    bodies[3] = fmt::format("<< /Type /Outlines /First 13 0 R /Last {} 0 R /Count {} >>",
                            page(pages - 1) + 3, pages);
    for (std::int64_t i = 0; i < pages; ++i) {
        const std::int64_t p = page(i);
        bodies[p] = fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} 0 R /Annots [{} 0 R] >>",
                                p + 1, p + 2);
        // The remainder keeps the square on the page: its left edge is at most 499 and its right
        // edge 549, within the width of 612.
        const std::string content = fmt::format("0 0 1 rg {} 10 50 50 re f", i % 500);
        bodies[p + 1] =
            fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content);
        // The last page links back to the first. With an even page count, deleting the odd indices
        // therefore leaves every remaining link aimed at a deleted page.
        bodies[p + 2] =
            fmt::format("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [{} 0 R /Fit] >>",
                        page((i + 1) % pages));
        std::string siblings;
        // Bookmarks are four numbers apart, so from page object p the previous one is p - 1 and
        // the next p + 7. For i = 2, p is 18, its own bookmark 21 and its neighbors 17 and 25. The
        // first bookmark gets no /Prev and the last no /Next.
        if (i > 0) siblings += fmt::format(" /Prev {} 0 R", p - 1);
        if (i + 1 < pages) siblings += fmt::format(" /Next {} 0 R", p + 7);
        bodies[p + 3] = fmt::format("<< /Title (Page {}) /Parent 3 0 R /Dest [{} 0 R /Fit]{} >>",
                                    i + 1, p, siblings);
    }
    return bench::numbered_objects_file(bodies);
}

cos::Document open_text(const std::string& text) {
    // The text is copied on every call, so a document edited in one round leaves the text for the
    // next round as it was. That copy is part of the time where the call is inside a timed loop.
    return std::move(*cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                                         cos::OpenCredentials::password(), cos::kFullDecodeLimit));
}

void BM_DeleteEveryOtherPage(benchmark::State& state) {
    const std::string text = linked_pages_file(state.range(0));
    // Zero-based indices 1, 3, 5 and so on, 5,000 of them for 10,000 pages. They go to
    // delete_pages in a single call, while the MuPDF and qpdf loops remove one page per call.
    std::vector<std::uint64_t> odd;
    for (std::int64_t i = 1; i < state.range(0); i += 2)
        odd.push_back(static_cast<std::uint64_t>(i));
    for (auto _ : state) {
        cos::Document document = open_text(text);
        auto deleted = organize::delete_pages(document, odd);
        if (!deleted) state.SkipWithError(deleted.error().message().c_str());
        benchmark::DoNotOptimize(document.changed_objects.size());
    }
}
BENCHMARK(BM_DeleteEveryOtherPage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MupdfDeleteEveryOtherPage(benchmark::State& state) {
    const std::string text = linked_pages_file(state.range(0));
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // An empty callback keeps warnings from being printed, which would otherwise add output time
    // to the rounds.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    for (auto _ : state) {
        fz_buffer* in = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        fz_stream* stream = fz_open_buffer(ctx, in);
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        // From the end, so the indices still to go stay where they are.
        const int count = static_cast<int>(state.range(0));
        // Starts at the highest odd index: 9999 for 10,000 pages, 5 for 7 pages. The end of the
        // range is exclusive, so i to i + 1 is one page.
        for (int i = count % 2 == 0 ? count - 1 : count - 2; i >= 1; i -= 2) {
            pdf_delete_page_range(ctx, doc, i, i + 1);
        }
        benchmark::DoNotOptimize(pdf_count_pages(ctx, doc));
        // Gives back the references this round's calls returned; without these drops each round's
        // copy of the file would stay in memory. The context goes after the loop because every
        // drop needs it.
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, in);
    }
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfDeleteEveryOtherPage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_QpdfDeleteEveryOtherPage(benchmark::State& state) {
    const std::string text = linked_pages_file(state.range(0));
    for (auto _ : state) {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf does not copy the text, so `text` must outlive `pdf`, as it does by being declared
        // outside the loop.
        pdf.processMemoryFile("pages.pdf", text.data(), text.size());
        QPDFPageDocumentHelper helper(pdf);
        // The list is taken once, before any removal, and holds handles to the pages. Removing a
        // page does not shift it, so this loop can run forward where the MuPDF one runs backward.
        std::vector<QPDFPageObjectHelper> pages = helper.getAllPages();
        for (std::size_t i = 1; i < pages.size(); i += 2) helper.removePage(pages[i]);
        benchmark::DoNotOptimize(helper.getAllPages().size());
    }
}
BENCHMARK(BM_QpdfDeleteEveryOtherPage)->Arg(10000)->Unit(benchmark::kMillisecond);

// Deleting the first page, then saving the whole file; the save's time is
// the "save_ms" counter.
void BM_DeletePageWithBookmarks(benchmark::State& state) {
    const std::string text = bench::bookmarked_file();
    const std::vector<std::uint64_t> first = {0};
    double save_ms = 0;
    for (auto _ : state) {
        cos::Document document = open_text(text);
        auto deleted = organize::delete_pages(document, first);
        if (!deleted) state.SkipWithError(deleted.error().message().c_str());
        // The benchmark's own time covers opening and deleting; the save is left out of it and
        // measured with a separate clock.
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        const auto saved = cos::save_document(document, {});
        // Assigned, not added up, so the counter shows the last round's save. With the single
        // iteration registered below, that is the only one.
        save_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!saved) state.SkipWithError("the save failed");
        state.ResumeTiming();
    }
    state.counters["save_ms"] = save_ms;
}
BENCHMARK(BM_DeletePageWithBookmarks)->Unit(benchmark::kMillisecond)->Iterations(1);

// MuPDF deleting the same page and saving with its defaults.
void BM_MupdfDeletePageWithBookmarks(benchmark::State& state) {
    const std::string text = bench::bookmarked_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    double save_ms = 0;
    for (auto _ : state) {
        fz_buffer* in = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        fz_stream* stream = fz_open_buffer(ctx, in);
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_delete_page(ctx, doc, 0);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        // Starting at the size of the input spares the buffer most of its growth during the write.
        fz_buffer* out = fz_new_buffer(ctx, text.size());
        fz_output* output = fz_new_output_with_buffer(ctx, out);
        pdf_write_document(ctx, doc, output, nullptr);
        // Closing flushes what the output still holds, so it belongs inside the measured save and
        // must come before the output is dropped.
        fz_close_output(ctx, output);
        save_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        fz_drop_output(ctx, output);
        fz_drop_buffer(ctx, out);
        // Timing resumes before the document is dropped, so its release counts here as it does in
        // BM_DeletePageWithBookmarks, where the document is destroyed at the end of the loop body.
        state.ResumeTiming();
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, in);
    }
    fz_drop_context(ctx);
    state.counters["save_ms"] = save_ms;
}
BENCHMARK(BM_MupdfDeletePageWithBookmarks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InsertPages(benchmark::State& state) {
    const std::string source_text = linked_pages_file(state.range(0));
    const std::string target_text = linked_pages_file(10);
    // Opened once, outside the timing, and const, so all rounds can share it. Only the ten-page
    // target changes and has to be opened anew each round.
    const cos::Document source = open_text(source_text);
    std::vector<std::uint64_t> all(static_cast<std::size_t>(state.range(0)));
    std::iota(all.begin(), all.end(), 0);
    for (auto _ : state) {
        cos::Document target = open_text(target_text);
        auto inserted =
            organize::insert_pages_from_document(target, source, "source", all, 5, true);
        if (!inserted) state.SkipWithError(inserted.error().message().c_str());
        benchmark::DoNotOptimize(target.changed_objects.size());
    }
}
BENCHMARK(BM_InsertPages)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_QpdfInsertPages(benchmark::State& state) {
    const std::string source_text = linked_pages_file(state.range(0));
    const std::string target_text = linked_pages_file(10);
    QPDF source;
    source.setSuppressWarnings(true);
    // The source is parsed before the loop here too, so a round pays for opening the target and
    // copying pages.
    source.processMemoryFile("source.pdf", source_text.data(), source_text.size());
    for (auto _ : state) {
        QPDF target;
        target.setSuppressWarnings(true);
        target.processMemoryFile("target.pdf", target_text.data(), target_text.size());
        QPDFPageDocumentHelper pages(target);
        // A handle to the sixth page, not its index: the index would shift with each insertion,
        // while the handle keeps naming the same page.
        QPDFPageObjectHelper before = pages.getAllPages()[5];
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages()) {
            // `true` means in front of `before`. Each new page lands between the previous one and
            // `before`, so the source order is kept.
            pages.addPageAt(page, true, before);
        }
        benchmark::DoNotOptimize(target.getObjectCount());
    }
}
BENCHMARK(BM_QpdfInsertPages)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
