// The Compare tool's two passes over two versions of a page crowded with
// 50,000 notes on one spot, or with 50,000 texts drawn on one spot of its
// content, the newer with one note or text moved: the words of both read and
// compared, then both pages drawn and their pictures compared at the tool's
// resolution. Each version is opened as a session first, outside
// the timing, as the tool compares open documents.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/compare_documents.hpp"
#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A speech bubble with three lines, as a note's icon is drawn.
constexpr const char* kIcon =
    "1 0.82 0 rg 0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n"
    "3 18.5 m 17 18.5 l 18.5 18.5 18.5 17 18.5 17 c 18.5 8 l 18.5 6.5 17 6.5 17 6.5 c 9.5 6.5 l "
    "5 2 l 5.5 6.5 l 3 6.5 l 1.5 6.5 1.5 8 1.5 8 c 1.5 17 l 1.5 18.5 3 18.5 3 18.5 c h B\n"
    "4.5 15 m 15.5 15 l 4.5 12.5 m 15.5 12.5 l 4.5 10 m 11.5 10 l S\n";

// 50,000 notes at one spot, each with an appearance stream of its own as a
// saved file has them, or with none; with `moved` the last one sits
// elsewhere.
cos::SharedBytes crowded_page(bool moved, bool appearances) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int contents =
        pdf.add_stream("", "BT /F1 12 Tf 72 720 Td (A page under many notes) Tj ET");
    std::string annots;
    constexpr int kNotes = 50'000;
    for (int i = 0; i < kNotes; ++i) {
        const bool elsewhere = moved && i == kNotes - 1;
        const std::string appearance =
            appearances ? " /AP << /N " +
                              ref(pdf.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]",
                                                 kIcon)) +
                              " >>"
                        : "";
        annots += ref(pdf.add(std::string("<< /Type /Annot /Subtype /Text /Rect [") +
                              (elsewhere ? "400 200 420 220" : "100 500 120 520") +
                              "] /Contents (Note " + std::to_string(i) + ") /P " + ref(page) +
                              " /Name /Comment" + appearance + " >>")) +
                  " ";
    }
    pdf.set(page, "<< /Type /Page /Parent " + ref(tree) +
                      " /MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Type /Font "
                      "/Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents " +
                      ref(contents) + " /Annots [" + annots + "] >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    return cos::share_bytes(pdf.finish(catalog));
}

// 50,000 texts drawn at one spot of the page content; with `moved` the last
// one is drawn elsewhere.
cos::SharedBytes stacked_texts(bool moved) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string content;
    constexpr int kTexts = 50'000;
    for (int i = 0; i < kTexts; ++i) {
        const bool elsewhere = moved && i == kTexts - 1;
        content += std::string("BT /F1 12 Tf ") + (elsewhere ? "300 200" : "72 700") +
                   " Td (text " + std::to_string(i) + ") Tj ET\n";
    }
    const int contents = pdf.add_stream("", content);
    const int page = pdf.add("<< /Type /Page /Parent " + ref(tree) +
                             " /MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Type /Font "
                             "/Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents " +
                             ref(contents) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " >>");
    return cos::share_bytes(pdf.finish(catalog));
}

enum Shape : int { kNotesWithoutAppearances = 0, kNotesWithAppearances = 1, kStackedTexts = 2 };

std::optional<engine::CompareSource> source_of(bool moved, Shape shape) {
    auto session = engine::open_session(
        engine::OpenContext{}, moved ? "new.pdf" : "old.pdf", std::nullopt,
        shape == kStackedTexts ? stacked_texts(moved)
                               : crowded_page(moved, shape == kNotesWithAppearances),
        std::nullopt);
    if (!session) return std::nullopt;
    return engine::CompareSource{session->file_bytes, session->password,
                                 session->structure.inspected.pages, session->file_name};
}

// The tool's resolution for its pictures.
constexpr float kToolDpi = 72.0f;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Both passes as the tool runs them, on sources taken anew each time; the
// time is the two together, the counters each pass's share.
void BM_CompareCrowdedPage(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    constexpr const char* kLabels[] = {"no_appearances", "own_appearances", "texts_on_one_spot"};
    state.SetLabel(kLabels[shape]);
    const auto older = source_of(false, shape);
    const auto newer = source_of(true, shape);
    if (!older || !newer) return state.SkipWithError("a version did not open");
    double words = 0, pictures = 0;
    for (auto _ : state) {
        engine::CompareSource old_source = *older, new_source = *newer;
        old_source.words = std::make_shared<engine::ReadWords>();
        new_source.words = std::make_shared<engine::ReadWords>();
        const Clock::time_point start = Clock::now();
        if (!engine::diff_documents(old_source, new_source))
            return state.SkipWithError("the words were not compared");
        const Clock::time_point between = Clock::now();
        if (!engine::compare_documents(old_source, new_source, kToolDpi))
            return state.SkipWithError("the pictures were not compared");
        words += std::chrono::duration<double>(between - start).count();
        pictures += seconds_since(between);
        state.SetIterationTime(seconds_since(start));
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["words_ms"] = words / iterations * 1e3;
    state.counters["pictures_ms"] = pictures / iterations * 1e3;
}

}  // namespace

BENCHMARK(BM_CompareCrowdedPage)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
