// Applying and undoing one title change on a 1,000-page, 30 MB document,
// beside its peer: a plain copy of the object-layer document with the same
// change saved as an update. A second run keeps 100 steps in the history to
// show that they share the file instead of copying it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/testing/heap_meter.hpp"
#include "bookmarked_document.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "large_document.hpp"

namespace {

using namespace ts;

constexpr double kMiB = 1024.0 * 1024.0;

const cos::SharedBytes& large_file() { return bench::large_document(); }

engine::DocumentId open_large(engine::Engine& engine) {
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    return *engine::open_session_guarded(engine, "large.pdf", std::nullopt, large_file(),
                                         std::nullopt);
}

void BM_ApplyAndUndoTitle(benchmark::State& state) {
    engine::Engine engine;
    const engine::DocumentId id = open_large(engine);
    for (auto _ : state) {
        if (!engine::apply_to_document(engine, id, engine::edits::SetInfo{"Title", "changed"}) ||
            !engine::undo_edit(engine, id)) {
            state.SkipWithError("the edit failed");
        }
    }
}
BENCHMARK(BM_ApplyAndUndoTitle)->Unit(benchmark::kMillisecond);

void BM_CopyAndSaveTitle(benchmark::State& state) {
    const cos::Document document =
        *cos::load_document(large_file(), cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    cos::SaveOptions options;
    options.compress = true;
    for (auto _ : state) {
        cos::Document copy = cos::copy_document(document);
        cos::Dictionary info;
        cos::dict_set(info, "Title", cos::Object(cos::text_string_object("changed")));
        const std::uint32_t number = cos::add_object(copy, std::move(info));
        cos::dict_set(copy.trailer, "Info", cos::Object(cos::Reference{number, 0}));
        auto saved = cos::save_update(copy, options);
        if (!saved) state.SkipWithError("the save failed");
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_CopyAndSaveTitle)->Unit(benchmark::kMillisecond);

// The heap held by a full history beyond the open session, in MiB, beside
// the file's size.
void BM_HundredStepsHeap(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine;
        const engine::DocumentId id = open_large(engine);
        const std::size_t before = base::testing::live_heap_bytes.load();
        for (int i = 0; i < 100; ++i) {
            (void)engine::apply_to_document(engine, id,
                                            engine::edits::SetInfo{"Title", std::to_string(i)});
        }
        state.counters["history_heap_MiB"] =
            static_cast<double>(base::testing::live_heap_bytes.load() - before) / kMiB;
        state.counters["file_MiB"] = static_cast<double>(large_file()->size()) / kMiB;
    }
}
BENCHMARK(BM_HundredStepsHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Deleting the first of ten pages that 50,000 bookmarks point to, through
// the engine, then the full save with its check of the bytes read back
// (counters in milliseconds).
void BM_DeletePageWithBookmarks(benchmark::State& state) {
    const std::string text = bench::bookmarked_file();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(text.begin(), text.end()));
    for (auto _ : state) {
        engine::Engine engine;
        engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
        const engine::DocumentId id =
            *engine::open_session_guarded(engine, "marks.pdf", std::nullopt, bytes, std::nullopt);
        const auto start = std::chrono::steady_clock::now();
        if (!engine::apply_to_document(engine, id, engine::edits::DeletePages{{0}}))
            state.SkipWithError("the deletion failed");
        const auto deleted = std::chrono::steady_clock::now();
        const auto saved = engine::save_rewritten(engine, id);
        if (!saved) state.SkipWithError("the save failed");
        const auto written = std::chrono::steady_clock::now();
        if (saved && !engine::verify_reopen(engine, id, *saved))
            state.SkipWithError("the save did not read back");
        const auto end = std::chrono::steady_clock::now();
        const auto ms = [](auto a, auto b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        state.counters["delete_ms"] = ms(start, deleted);
        state.counters["save_ms"] = ms(deleted, written);
        state.counters["verify_ms"] = ms(written, end);
    }
}
BENCHMARK(BM_DeletePageWithBookmarks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
