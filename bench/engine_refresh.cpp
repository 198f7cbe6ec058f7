// The engine's refreshes after an edit, and the crafted files that once kept
// a document from opening or an edit from finishing for long.
//
// - The comments refresh of a 1,000-page, 10,000-comment file, and the
//   inspection inside it, which reads through the loaded document, beside
//   the same inspection loading the saved bytes once more (what the refresh
//   did before).
// - 131,072 layers: opening, and a full rebuild of the views (what a reload
//   or an edit that rewrites the structure runs), which matches each layer's
//   visibility by object id.
// - Each crafted shape opened, rotated, titled, saved both ways and undone
//   on one thread.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/structure_inspection.hpp"
#include "inspect/testing/crafted_files.hpp"

namespace {

using namespace ts;
namespace crafted = inspect::testing::crafted;

cos::SharedBytes shared(const std::string& file) {
    return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
}

// 1,000 pages with ten square comments each, every comment its own object.
const cos::SharedBytes& commented_file() {
    static const cos::SharedBytes bytes = [] {
        constexpr std::uint32_t kPages = 1'000;
        constexpr std::uint32_t kPerPage = 10;
        std::map<std::uint32_t, std::string> objects;
        std::string kids;
        for (std::uint32_t page = 0; page < kPages; ++page) {
            std::string annots;
            for (std::uint32_t i = 0; i < kPerPage; ++i) {
                const std::uint32_t n = 20'000 + page * kPerPage + i;
                objects[n] = fmt::format(
                    "<< /Type /Annot /Subtype /Square /Rect [{0} {0} {1} {1}] /T (Reviewer) "
                    "/Contents (Comment {2} on page {3}) /NM (c{2}-{3}) /M (D:20260101120000) >>",
                    10 * i, 10 * i + 8, i, page);
                annots += fmt::format("{} 0 R ", n);
            }
            objects[10 + page] = fmt::format(
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>", annots);
            kids += fmt::format("{} 0 R ", 10 + page);
        }
        objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages);
        return shared(crafted::with_catalog(std::move(objects)));
    }();
    return bytes;
}

// 131,072 optional-content groups, all listed in the default order.
const cos::SharedBytes& layered_file() {
    static const cos::SharedBytes bytes = [] {
        constexpr std::uint32_t kLayers = 131'072;
        std::map<std::uint32_t, std::string> objects;
        crafted::add_pages(objects, 1, "");
        std::string refs;
        for (std::uint32_t i = 0; i < kLayers; ++i) {
            objects[100 + i] = fmt::format("<</Type/OCG/Name(L{})>>", i);
            refs += fmt::format("{} 0 R ", 100 + i);
        }
        return shared(crafted::with_catalog(
            std::move(objects),
            fmt::format("/OCProperties << /OCGs [{0}] /D << /Order [{0}] >> >>", refs)));
    }();
    return bytes;
}

engine::Session open_or_fail(const cos::SharedBytes& bytes, benchmark::State& state) {
    auto session =
        engine::open_session(engine::OpenContext{}, "bench.pdf", std::nullopt, bytes, std::nullopt);
    if (!session) {
        state.SkipWithError("the file did not open");
        return {};
    }
    return std::move(*session);
}

void BM_CommentsRefresh(benchmark::State& state) {
    engine::Session session = open_or_fail(commented_file(), state);
    for (auto _ : state) {
        if (!engine::refresh_after_edit(session, engine::RefreshKind::Comments))
            state.SkipWithError("the refresh failed");
    }
    state.counters["comments"] = static_cast<double>(session.structure.inspected.comments.size());
}
BENCHMARK(BM_CommentsRefresh)->Unit(benchmark::kMillisecond);

// The inspection inside that refresh, through the loaded document, beside
// the same inspection loading the bytes once more.
void BM_InspectThroughDocument(benchmark::State& state) {
    const engine::Session session = open_or_fail(commented_file(), state);
    for (auto _ : state) {
        auto summary = engine::inspect_session_bytes(session, commented_file());
        if (!summary) state.SkipWithError("the inspection failed");
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_InspectThroughDocument)->Unit(benchmark::kMillisecond);

void BM_InspectSavedBytesAgain(benchmark::State& state) {
    for (auto _ : state) {
        auto summary = inspect::inspect_structure(commented_file(), std::nullopt);
        if (!summary) state.SkipWithError("the inspection failed");
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_InspectSavedBytesAgain)->Unit(benchmark::kMillisecond);

void BM_LayersOpen(benchmark::State& state) {
    for (auto _ : state) {
        engine::Session session = open_or_fail(layered_file(), state);
        state.counters["layers"] = static_cast<double>(session.structure.inspected.layers.size());
        benchmark::DoNotOptimize(session);
    }
}
BENCHMARK(BM_LayersOpen)->Unit(benchmark::kMillisecond);

void BM_LayersRebuild(benchmark::State& state) {
    engine::Session session = open_or_fail(layered_file(), state);
    for (auto _ : state) {
        if (!engine::rebuild_session_views(session, true)) state.SkipWithError("rebuild failed");
    }
}
BENCHMARK(BM_LayersRebuild)->Unit(benchmark::kMillisecond);

void BM_CraftedShape(benchmark::State& state) {
    const auto& shapes = inspect::testing::repeated_shapes();
    const auto& shape = shapes[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(shape.name));
    const cos::SharedBytes bytes = shared(shape.build());
    for (auto _ : state) {
        engine::Engine engine;
        const auto id =
            engine::open_session_guarded(engine, "crafted.pdf", std::nullopt, bytes, std::nullopt);
        if (!id || !engine::apply_to_document(engine, *id, engine::edits::RotatePages{{0}, 90}) ||
            !engine::apply_to_document(engine, *id, engine::edits::SetInfo{"Title", "t"}) ||
            !engine::save_incremental(engine, *id) || !engine::save_rewritten(engine, *id) ||
            !engine::undo_edit(engine, *id) || !engine::undo_edit(engine, *id)) {
            state.SkipWithError("a step failed");
        }
    }
}
BENCHMARK(BM_CraftedShape)
    ->DenseRange(0, static_cast<int>(inspect::testing::repeated_shapes().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
