// Opening a 1,000-page, 30 MB document into a session (object layer, the
// structure summary, signatures, fields and a started render pool), beside
// its peer: the object layer's load plus MuPDF's open of the same bytes.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "engine/document_fonts.hpp"
#include "engine/open_session.hpp"
#include "inspect/structure_inspection.hpp"
#include "large_document.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

constexpr int kPages = bench::kLargePages;

const cos::SharedBytes& large_file() { return bench::large_document(); }

void BM_OpenSession(benchmark::State& state) {
    const cos::SharedBytes& bytes = large_file();
    for (auto _ : state) {
        auto session = engine::open_session(engine::OpenContext{}, "large.pdf", std::nullopt, bytes,
                                            std::nullopt);
        if (!session || session->structure.inspected.pages.size() != kPages) {
            state.SkipWithError("the file did not open");
        }
        benchmark::DoNotOptimize(session);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK(BM_OpenSession)->Unit(benchmark::kMillisecond);

// The pages under `node` that hold a /MediaBox, each page object reached
// through MuPDF's own objects as its page map reaches them. The map itself
// (pdf_load_page_tree) is not used: MuPDF 1.21 keeps every page object when
// it is dropped, so each run beside an open left about half a megabyte of
// the heap taken and the open after it paid the page faults of fresh memory.
int pages_with_media_box(fz_context* ctx, pdf_obj* node, int depth) {
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!kids) return pdf_dict_get(ctx, node, PDF_NAME(MediaBox)) ? 1 : 0;
    constexpr int kDepth = 32;
    int pages = 0;
    const int count = depth < kDepth ? pdf_array_len(ctx, kids) : 0;
    for (int i = 0; i < count; ++i)
        pages += pages_with_media_box(ctx, pdf_array_get(ctx, kids, i), depth + 1);
    return pages;
}

// MuPDF's open and page count; with `reach_pages`, also every page object,
// as a page walk does.
int mupdf_open_page_count(const cos::Bytes& bytes, bool reach_pages) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    int pages = -1;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    fz_var(stream);
    fz_var(doc);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        pages = pdf_count_pages(ctx, doc);
        if (reach_pages &&
            pages_with_media_box(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"), 0) !=
                pages)
            pages = -1;
    }
    fz_always(ctx) {
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) { pages = -1; }
    fz_drop_context(ctx);
    return pages;
}

void BM_MupdfOpenAndLoadPageObjects(benchmark::State& state) {
    const cos::SharedBytes& bytes = large_file();
    for (auto _ : state) {
        if (mupdf_open_page_count(*bytes, true) != kPages) {
            state.SkipWithError("the file did not open");
        }
    }
}
BENCHMARK(BM_MupdfOpenAndLoadPageObjects)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long minor_page_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Each iteration opens the bytes into a session twice (its end included),
// then has MuPDF open them and reach every page object twice, so that both
// meet the same machine: a shared one's speed wanders from run to run.
// The time is the open's second run and "ratio" its quotient with MuPDF's
// second: each follows a run of its own kind. "ratio_after_other" is the
// first runs' quotient, each following the other side's run, which left
// the caches holding its own data. The "faults" counters are the second
// runs' minor page faults, the "faults_after_other" ones the first runs':
// memory one side keeps grows the heap, and the fresh pages fall on the
// side that next reaches past the old top (a millisecond for 300 of them
// on a virtual machine).
void open_beside_mupdf(benchmark::State& state, const cos::SharedBytes& bytes, std::size_t pages) {
    struct Run {
        double seconds = 0;
        long faults = 0;
    };
    const auto timed = [](const auto& run) {
        const long faults = minor_page_faults();
        const Clock::time_point start = Clock::now();
        const bool ok = run();
        return std::pair{ok, Run{seconds_since(start), minor_page_faults() - faults}};
    };
    const auto open_once = [&] {
        auto session = engine::open_session(engine::OpenContext{}, "beside.pdf", std::nullopt,
                                            bytes, std::nullopt);
        return session && session->structure.inspected.pages.size() == pages;
    };
    const auto mupdf_once = [&] {
        return mupdf_open_page_count(*bytes, true) == static_cast<int>(pages);
    };
    Run open_first, open_second, mupdf_first, mupdf_second;
    const auto add = [](Run& total, const Run& run) {
        total.seconds += run.seconds;
        total.faults += run.faults;
    };
    for (auto _ : state) {
        const auto [opened_first, open_a] = timed(open_once);
        const auto [opened_second, open_b] = timed(open_once);
        if (!opened_first || !opened_second) {
            state.SkipWithError("the file did not open");
            return;
        }
        const auto [read_first, mupdf_a] = timed(mupdf_once);
        const auto [read_second, mupdf_b] = timed(mupdf_once);
        if (!read_first || !read_second) {
            state.SkipWithError("MuPDF did not open the file");
            return;
        }
        add(open_first, open_a);
        add(open_second, open_b);
        add(mupdf_first, mupdf_a);
        add(mupdf_second, mupdf_b);
        state.SetIterationTime(open_b.seconds);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["mupdf_ms"] = mupdf_second.seconds / iterations * 1e3;
    state.counters["open_faults"] = static_cast<double>(open_second.faults) / iterations;
    state.counters["mupdf_faults"] = static_cast<double>(mupdf_second.faults) / iterations;
    state.counters["open_faults_after_other"] = static_cast<double>(open_first.faults) / iterations;
    state.counters["mupdf_faults_after_other"] =
        static_cast<double>(mupdf_first.faults) / iterations;
    state.counters["ratio"] = open_second.seconds / mupdf_second.seconds;
    state.counters["ratio_after_other"] = open_first.seconds / mupdf_first.seconds;
}

void BM_LoadDocumentAndMupdfOpen(benchmark::State& state) {
    const cos::SharedBytes& bytes = large_file();
    for (auto _ : state) {
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        if (!document || mupdf_open_page_count(*bytes, false) != kPages) {
            state.SkipWithError("the file did not open");
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK(BM_LoadDocumentAndMupdfOpen)->Unit(benchmark::kMillisecond);

void BM_OpenSessionBesideMupdf(benchmark::State& state) {
    open_beside_mupdf(state, large_file(), kPages);
}
BENCHMARK(BM_OpenSessionBesideMupdf)->Unit(benchmark::kMillisecond)->UseManualTime();

// The least an open must do beyond its peer: the object layer's load and one
// walk that reaches every page object (the open walks the tree to list the
// pages and again to check it).
void BM_LoadDocumentAndWalkPages(benchmark::State& state) {
    const cos::SharedBytes& bytes = large_file();
    for (auto _ : state) {
        auto document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        if (!document || cos::collect_pages(*document).size() != kPages) {
            state.SkipWithError("the file did not open");
        }
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_LoadDocumentAndWalkPages)->Unit(benchmark::kMillisecond);

// The two largest parts of an open: the structure summary and the pool start.
void BM_InspectStructure(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(inspect::inspect_structure(large_file(), std::nullopt));
    }
}
BENCHMARK(BM_InspectStructure)->Unit(benchmark::kMillisecond);

void BM_StartRenderPool(benchmark::State& state) {
    for (auto _ : state) {
        renderpool::RenderPool pool =
            renderpool::start_render_pool(large_file(), engine::render_worker_count(), {}, false);
        benchmark::DoNotOptimize(pool);
    }
}
BENCHMARK(BM_StartRenderPool)->Unit(benchmark::kMillisecond);

// A small document, as most files are: three pages of text and shapes. The
// open beside MuPDF's plain open (open and page count), and the open's parts.
const cos::SharedBytes& small_file() {
    static const cos::SharedBytes bytes = [] {
        std::vector<render::fixtures::TestPage> pages(3);
        for (auto& page : pages) {
            page.resources =
                "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
            page.content = "1 0 0 rg 20 20 40 40 re f BT /F1 12 Tf 20 80 Td (Page) Tj ET";
        }
        return cos::share_bytes(cos::Bytes(render::fixtures::make_pdf(pages)));
    }();
    return bytes;
}

void BM_OpenSessionSmall(benchmark::State& state) {
    for (auto _ : state) {
        auto session = engine::open_session(engine::OpenContext{}, "small.pdf", std::nullopt,
                                            small_file(), std::nullopt);
        if (!session || session->structure.inspected.pages.size() != 3)
            state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(session);
    }
}
BENCHMARK(BM_OpenSessionSmall)->Unit(benchmark::kMicrosecond);

void BM_OpenSessionSmallBesideMupdf(benchmark::State& state) {
    open_beside_mupdf(state, small_file(), 3);
}
BENCHMARK(BM_OpenSessionSmallBesideMupdf)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_MupdfOpenSmall(benchmark::State& state) {
    for (auto _ : state) {
        if (mupdf_open_page_count(*small_file(), false) != 3)
            state.SkipWithError("the file did not open");
    }
}
BENCHMARK(BM_MupdfOpenSmall)->Unit(benchmark::kMicrosecond);

void BM_LoadDocumentSmall(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(cos::load_document(small_file(), cos::OpenCredentials::password(),
                                                    cos::kFullDecodeLimit));
    }
}
BENCHMARK(BM_LoadDocumentSmall)->Unit(benchmark::kMicrosecond);

void BM_InspectStructureSmall(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(inspect::inspect_structure(small_file(), std::nullopt));
    }
}
BENCHMARK(BM_InspectStructureSmall)->Unit(benchmark::kMicrosecond);

void BM_StartRenderPoolSmall(benchmark::State& state) {
    for (auto _ : state) {
        renderpool::RenderPool pool =
            renderpool::start_render_pool(small_file(), engine::render_worker_count(), {}, false);
        benchmark::DoNotOptimize(pool);
    }
}
BENCHMARK(BM_StartRenderPoolSmall)->Unit(benchmark::kMicrosecond);

// What the open leaves to the Document Properties' Fonts tab: the font
// report, read from an opened session as that tab reads it. Its figures
// decide which files the tab reads within a frame.
void read_session_fonts(benchmark::State& state, const cos::SharedBytes& bytes) {
    auto session =
        engine::open_session(engine::OpenContext{}, "fonts.pdf", std::nullopt, bytes, std::nullopt);
    if (!session) {
        state.SkipWithError("the file did not open");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::read_fonts(engine::font_reading(*session)));
}

void BM_ReadFontsSmall(benchmark::State& state) { read_session_fonts(state, small_file()); }
BENCHMARK(BM_ReadFontsSmall)->Unit(benchmark::kMicrosecond);

void BM_ReadFonts(benchmark::State& state) { read_session_fonts(state, large_file()); }
BENCHMARK(BM_ReadFonts)->Unit(benchmark::kMillisecond);

}  // namespace
