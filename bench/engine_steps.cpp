// The engine's whole-document steps (open, reload, rotating a page, undoing
// it, going back to the saved version) on one thread, on files whose pages
// share their annotations: each step reads every page's annotations again,
// so work done per page over the shared ones multiplies by the page count.
//
// Each benchmark times one step, with the session it starts from made
// outside the timing; "annotations" is the comment count the summary shows,
// "step_cpu_ms" the CPU time of the thread that ran the step.
// The same 100,000 annotation objects on one page show what the annotations
// cost without the sharing, and MuPDF opening each file and loading every
// page with its annotations is the peer.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "inspect/testing/crafted_files.hpp"

namespace {

using namespace ts;
namespace crafted = inspect::testing::crafted;
using Clock = std::chrono::steady_clock;

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct StepShape {
    const char* name;
    std::string (*build)();
};

// 100,000 annotations in one /Annots array that 20 pages share; 100,000
// annotation objects that each of 20 pages lists in its own /Annots array;
// the same objects listed by one page.
const StepShape kShapes[] = {
    {"shared_array", crafted::shared_annotations},
    {"shared_objects", [] { return crafted::shared_annotation_objects(); }},
    {"one_page_objects", [] { return crafted::shared_annotation_objects(1); }},
};

const cos::SharedBytes& shape_bytes(std::size_t index) {
    static cos::SharedBytes built[std::size(kShapes)];
    if (!built[index]) {
        const std::string file = kShapes[index].build();
        built[index] = cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }
    return built[index];
}

enum class Step { Open, Reload, Rotate, Undo, Revert };

// Makes the state the step starts from; false when a preparing step failed.
bool prepare(engine::Engine& engine, engine::DocumentId& id, const cos::SharedBytes& bytes,
             Step step) {
    if (step == Step::Open) return true;
    auto opened =
        engine::open_session_guarded(engine, "steps.pdf", std::nullopt, bytes, std::nullopt);
    if (!opened) return false;
    id = *opened;
    if (step == Step::Undo || step == Step::Revert)
        return engine::apply_to_document(engine, id, engine::edits::RotatePages{{0}, 90})
            .has_value();
    return true;
}

bool run_step(engine::Engine& engine, engine::DocumentId& id, const cos::SharedBytes& bytes,
              Step step) {
    switch (step) {
        case Step::Open: {
            auto opened = engine::open_session_guarded(engine, "steps.pdf", std::nullopt, bytes,
                                                       std::nullopt);
            if (!opened) return false;
            id = *opened;
            return true;
        }
        case Step::Reload:
            return engine::reload_changed_file(engine, id, bytes).has_value();
        case Step::Rotate:
            return engine::apply_to_document(engine, id, engine::edits::RotatePages{{0}, 90})
                .has_value();
        case Step::Undo:
            return engine::undo_edit(engine, id).has_value();
        case Step::Revert:
            return engine::reload_saved_version(engine, id).has_value();
    }
    return false;
}

void time_step(benchmark::State& state, Step step) {
    const auto shape = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kShapes[shape].name);
    const cos::SharedBytes& bytes = shape_bytes(shape);
    double step_cpu = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine::DocumentId id = 0;
        if (!prepare(engine, id, bytes, step)) {
            state.SkipWithError("preparing the step failed");
            return;
        }
        const Clock::time_point start = Clock::now();
        const double cpu_start = thread_cpu_seconds();
        if (!run_step(engine, id, bytes, step)) {
            state.SkipWithError("the step failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        step_cpu += thread_cpu_seconds() - cpu_start;
        state.counters["annotations"] =
            static_cast<double>(engine.sessions.front().structure.inspected.comments.size());
    }
    // The step's own thread: the render workers of the session beside it,
    // and the machine's other load, do not count.
    state.counters["step_cpu_ms"] =
        benchmark::Counter(step_cpu * 1000, benchmark::Counter::kAvgIterations);
}

void BM_Open(benchmark::State& state) { time_step(state, Step::Open); }
void BM_Reload(benchmark::State& state) { time_step(state, Step::Reload); }
void BM_Rotate(benchmark::State& state) { time_step(state, Step::Rotate); }
void BM_Undo(benchmark::State& state) { time_step(state, Step::Undo); }
void BM_Revert(benchmark::State& state) { time_step(state, Step::Revert); }

#define STEP_BENCHMARK(step)                                      \
    BENCHMARK(step)                                               \
        ->DenseRange(0, static_cast<int>(std::size(kShapes)) - 1) \
        ->Unit(benchmark::kMillisecond)                           \
        ->UseManualTime()                                         \
        ->Iterations(3)

STEP_BENCHMARK(BM_Open);
STEP_BENCHMARK(BM_Reload);
STEP_BENCHMARK(BM_Rotate);
STEP_BENCHMARK(BM_Undo);
STEP_BENCHMARK(BM_Revert);

// MuPDF opening the bytes and loading every page with its annotations.
bool mupdf_load_every_page(const cos::Bytes& bytes) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    bool loaded = false;
    fz_stream* stream = nullptr;
    pdf_document* doc = nullptr;
    fz_var(stream);
    fz_var(doc);
    fz_try(ctx) {
        stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        const int count = pdf_count_pages(ctx, doc);
        for (int i = 0; i < count; ++i) fz_drop_page(ctx, fz_load_page(ctx, &doc->super, i));
        loaded = count > 0;
    }
    fz_always(ctx) {
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) { loaded = false; }
    fz_drop_context(ctx);
    return loaded;
}

void BM_MupdfLoadEveryPage(benchmark::State& state) {
    const auto shape = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kShapes[shape].name);
    const cos::SharedBytes& bytes = shape_bytes(shape);
    for (auto _ : state) {
        if (!mupdf_load_every_page(*bytes)) state.SkipWithError("MuPDF did not open the file");
    }
}
BENCHMARK(BM_MupdfLoadEveryPage)
    ->DenseRange(0, static_cast<int>(std::size(kShapes)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
