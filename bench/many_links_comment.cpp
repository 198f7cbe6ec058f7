// A new comment on a page of 32,852 links, through the engine as the
// interface runs it (prepare, run on the worker, finish), the save that
// follows (write, its check, read back, adopt) and the undo of the comment;
// beside it, MuPDF adding the same square to the same bytes (create, update
// of the page) and writing the document incrementally into a buffer.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "annot/new_comment.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "many_links_page.hpp"

namespace {

using namespace ts;
using bench::linked_page;

constexpr auto kLater = engine::SignatureRecheck::Later;

engine::DocumentId open_linked(engine::Engine& engine) {
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    return *engine::open_session_guarded(engine, "links.pdf", std::nullopt, linked_page(),
                                         std::nullopt);
}

engine::DocumentEdit new_square(int round) {
    annot::NewComment comment;
    comment.colour = {1, 0, 0};
    const double x = 100 + (round % 20) * 10;
    comment.kind = annot::kinds::Rectangle{{x, 600}, {x + 50, 650}};
    return engine::edits::AddComment{std::move(comment)};
}

// As the interface runs an edit: prepared and finished on its thread, run
// on the edit's worker; with `on_worker` false, only the interface thread's
// part is timed.
void add_comment(benchmark::State& state, engine::Engine& engine, engine::DocumentId id, int round,
                 bool on_worker = true) {
    auto prepared = engine::prepare_edit(engine, id, new_square(round));
    if (!prepared) return state.SkipWithError("the comment was refused");
    if (!on_worker) state.PauseTiming();
    engine::run_prepared_edit(*prepared);
    if (!on_worker) state.ResumeTiming();
    if (!engine::finish_prepared_edit(engine, std::move(*prepared), kLater))
        state.SkipWithError("the comment failed");
}

// Arg 0 times the whole edit, 1 the interface thread's part of it.
void BM_NewComment(benchmark::State& state) {
    const bool on_worker = state.range(0) == 0;
    state.SetLabel(on_worker ? "prepare, run, finish" : "prepare, finish");
    engine::Engine engine;
    const engine::DocumentId id = open_linked(engine);
    int round = 0;
    for (auto _ : state) {
        add_comment(state, engine, id, ++round, on_worker);
        state.PauseTiming();
        (void)engine::undo_edit(engine, id, kLater);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewComment)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// The timed part is small beside the rest of each round: a set count keeps
// the run short.
BENCHMARK(BM_NewComment)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_UndoNewComment(benchmark::State& state) {
    engine::Engine engine;
    const engine::DocumentId id = open_linked(engine);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        add_comment(state, engine, id, ++round);
        state.ResumeTiming();
        auto prepared = engine::prepare_step(engine, id, true);
        if (!prepared) return state.SkipWithError("nothing to undo");
        engine::run_prepared_step(*prepared);
        if (!engine::finish_prepared_step(engine, std::move(*prepared), kLater))
            state.SkipWithError("the undo failed");
    }
}
BENCHMARK(BM_UndoNewComment)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save after a comment as the interface runs it; Arg 0 times the whole
// of it, 1 only the check of the written bytes.
void BM_SaveAfterComment(benchmark::State& state) {
    const bool check_only = state.range(0) == 1;
    state.SetLabel(check_only ? "check" : "write, check, read back, adopt");
    engine::Engine engine;
    const engine::DocumentId id = open_linked(engine);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        add_comment(state, engine, id, ++round);
        auto prepared = engine::prepare_save(engine, id, false);
        if (!check_only) state.ResumeTiming();
        auto bytes = engine::write_prepared_save(*prepared);
        if (!bytes) return state.SkipWithError("the save failed");
        if (check_only) state.ResumeTiming();
        if (!engine::verify_prepared_save(*prepared, *bytes))
            state.SkipWithError("the check failed");
        if (check_only) state.PauseTiming();
        auto reopened = engine::reopen_prepared_save(*prepared, *bytes);
        if (!reopened) return state.SkipWithError("the read back failed");
        std::optional<engine::SavedViews> views = engine::read_saved_views(*prepared, **reopened);
        if (!engine::adopt_saved_document(engine, id, *bytes, std::move(*reopened), "links.pdf",
                                          kLater, std::move(views)))
            state.SkipWithError("the adopt failed");
        if (check_only) state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAfterComment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// MuPDF on the same bytes: Arg 0 adds one square and updates the page; 1
// also writes the document into a buffer, as each engine edit writes its
// bytes.
void BM_MupdfNewComment(benchmark::State& state) {
    const bool save = state.range(0) == 1;
    state.SetLabel(save ? "comment and save" : "comment");
    const cos::SharedBytes& bytes = linked_page();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, bytes->data(), bytes->size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    pdf_page* page = pdf_load_page(ctx, doc, 0);
    int round = 0;
    fz_try(ctx) {
        for (auto _ : state) {
            pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_SQUARE);
            const float x = 100 + static_cast<float>(++round % 20) * 10;
            pdf_set_annot_rect(ctx, annot, fz_make_rect(x, 142, x + 50, 192));
            const float red[3] = {1, 0, 0};
            pdf_set_annot_color(ctx, annot, 3, red);
            pdf_update_page(ctx, page);
            if (save) {
                // MuPDF appends an update only to the file it read, so it
                // writes the whole document.
                fz_buffer* buffer = fz_new_buffer(ctx, bytes->size() + 4096);
                fz_output* out = fz_new_output_with_buffer(ctx, buffer);
                pdf_write_document(ctx, doc, out, &pdf_default_write_options);
                fz_close_output(ctx, out);
                fz_drop_output(ctx, out);
                benchmark::DoNotOptimize(buffer->len);
                fz_drop_buffer(ctx, buffer);
            }
            pdf_drop_annot(ctx, annot);
        }
    }
    fz_catch(ctx) { state.SkipWithError(fz_caught_message(ctx)); }
    fz_drop_page(ctx, &page->super);
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfNewComment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
