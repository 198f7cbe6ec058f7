// What the interface thread does for a one-page rotate and its undo on a
// 5,000-page document, each with a square comment: the landing of the edit
// (its finish, after its run on the worker), of the undo (its prepare and
// finish, around its run) and of a save after a change of the title (its
// adopting of the file read back). Beside each, the same landing reading
// the views itself, as it did before the run read them ahead.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

constexpr int kPages = 5'000;

const cos::SharedBytes& long_document() {
    static const cos::SharedBytes bytes = [] {
        std::vector<render::fixtures::TestPage> pages(kPages);
        for (int i = 0; i < kPages; ++i) {
            pages[i].entries =
                "/MediaBox [0 0 612 792] /Annots [<< /Type /Annot /Subtype /Square "
                "/Rect [10 10 60 60] /Contents (Page " +
                std::to_string(i + 1) + ") >>]";
            pages[i].content = "0 0 1 rg 72 72 200 100 re f";
        }
        const std::vector<std::uint8_t> file = render::fixtures::make_pdf(pages);
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

engine::DocumentId open_long(engine::Engine& engine) {
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    return *engine::open_session_guarded(engine, "long.pdf", std::nullopt, long_document(),
                                         std::nullopt);
}

constexpr auto kLater = engine::SignatureRecheck::Later;

void rotate_landing(benchmark::State& state, bool read_ahead) {
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine);
    for (auto _ : state) {
        state.PauseTiming();
        auto prepared = engine::prepare_edit(engine, id, engine::edits::RotatePages{{0}, 90});
        engine::run_prepared_edit(*prepared);
        if (!read_ahead && prepared->written) prepared->written->views.reset();
        state.ResumeTiming();
        if (!engine::finish_prepared_edit(engine, std::move(*prepared), kLater))
            state.SkipWithError("the rotate failed");
        state.PauseTiming();
        (void)engine::undo_edit(engine, id, kLater);
        state.ResumeTiming();
    }
}

void BM_RotateLanding(benchmark::State& state) { rotate_landing(state, true); }
void BM_RotateLandingReadingTheViews(benchmark::State& state) { rotate_landing(state, false); }
BENCHMARK(BM_RotateLanding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateLandingReadingTheViews)->Unit(benchmark::kMillisecond);

void undo_landing(benchmark::State& state, bool read_ahead) {
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine);
    (void)engine::apply_to_document(engine, id, engine::edits::RotatePages{{0}, 90}, kLater);
    for (auto _ : state) {
        auto prepared = engine::prepare_step(engine, id, true);
        state.PauseTiming();
        engine::run_prepared_step(*prepared);
        if (!read_ahead && prepared->written) prepared->written->views.reset();
        state.ResumeTiming();
        if (!engine::finish_prepared_step(engine, std::move(*prepared), kLater))
            state.SkipWithError("the undo failed");
        state.PauseTiming();
        (void)engine::redo_edit(engine, id, kLater);
        state.ResumeTiming();
    }
}

void BM_UndoLanding(benchmark::State& state) { undo_landing(state, true); }
void BM_UndoLandingReadingTheViews(benchmark::State& state) { undo_landing(state, false); }
BENCHMARK(BM_UndoLanding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoLandingReadingTheViews)->Unit(benchmark::kMillisecond);

void save_landing(benchmark::State& state, bool read_ahead) {
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine);
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)engine::apply_to_document(
            engine, id, engine::edits::SetInfo{"Title", "Save " + std::to_string(++saves)}, kLater);
        auto prepared = engine::prepare_save(engine, id, false);
        auto bytes = engine::write_prepared_save(*prepared);
        auto reopened = engine::reopen_prepared_save(*prepared, *bytes);
        std::optional<engine::SavedViews> views;
        if (read_ahead) views = engine::read_saved_views(*prepared, **reopened);
        state.ResumeTiming();
        if (!engine::adopt_saved_document(engine, id, *bytes, std::move(*reopened), "long.pdf",
                                          kLater, std::move(views)))
            state.SkipWithError("the save failed");
    }
}

void BM_SaveLanding(benchmark::State& state) { save_landing(state, true); }
void BM_SaveLandingReadingTheViews(benchmark::State& state) { save_landing(state, false); }
BENCHMARK(BM_SaveLanding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLandingReadingTheViews)->Unit(benchmark::kMillisecond);

}  // namespace
