// What the interface thread does for a one-page rotate and its undo on a
// 5,000-page document, each with a square comment: the landing of the edit
// (its finish, after its run on the worker), of the undo (its prepare and
// finish, around its run) and of a save after a change of the title (its
// adopting of the file read back). Beside each, the same landing reading
// the views itself, as it did before the run read them ahead, and for the
// save, checking the signatures itself too. Then the finish of comment and
// form-fill edits and of their undo on a 5,000-page document with three
// comments a page and a small form, beside the same finish reading the
// fields, comments and drawing itself. Last, the restart of the render pool
// that every landing ends with, after the pool drew a page, beside the same
// restart dropping the old pool in the call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "annot/new_comment.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"
#include "forms/field_model.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"

namespace {

using namespace ts;

// Both documents have this many pages, so the page index 2,500 used by the comment edits below
// must stay under it.
constexpr int kPages = 5'000;

// The file is built on the first call and kept for the life of the process; later calls hand out
// the same bytes. Callers open it before their timed loop, so the building never counts.
const cos::SharedBytes& long_document() {
    static const cos::SharedBytes bytes = [] {
        std::vector<render::fixtures::TestPage> pages(kPages);
        for (int i = 0; i < kPages; ++i) {
            // The comment's text carries the page number counted from one: index 0 gives "Page 1",
            // index 4,999 gives "Page 5000".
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

// The fill edit below writes to "Field1", the second field, so this must be at least 2.
constexpr int kFormFields = 4;

// Three comments without appearances on each page, which the render source
// draws, and a form of a few text fields on the first page.
const cos::SharedBytes& commented_form() {
    static const cos::SharedBytes bytes = [] {
        render::fixtures::PdfBuilder pdf;
        // The numbers of the catalog and the page tree are reserved before either is written,
        // because each page names the tree as its parent while the tree's list of kids is complete
        // only after the loop.
        const int catalog = pdf.reserve();
        const int tree = pdf.reserve();
        const std::string parent = " /Parent " + std::to_string(tree) + " 0 R";
        std::string kids;
        std::string fields;
        for (int i = 0; i < kPages; ++i) {
            const std::string page = std::to_string(i + 1);
            std::string annots;
            // Each string is spliced in right after "/Subtype /", so the third brings its own /L
            // entry along with its name.
            for (const char* kind : {"Square", "Circle", "Line /L [10 70 80 90]"}) {
                annots += std::to_string(pdf.add(
                              std::string("<< /Type /Annot /Subtype /") + kind +
                              " /Rect [10 10 90 90] /C [1 0 0] /Contents (Page " + page + ") >>")) +
                          " 0 R ";
            }
            // The test on i lets the loop run for the first page alone; on the others it ends
            // before its first turn. Fields are stacked 40 units apart and are 30 high: f = 1
            // gives the rectangle [100 140 300 170].
            for (int f = 0; i == 0 && f < kFormFields; ++f) {
                const std::string field = std::to_string(pdf.add(
                    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Field" + std::to_string(f) +
                    ") /Rect [100 " + std::to_string(100 + 40 * f) + " 300 " +
                    std::to_string(130 + 40 * f) + "] /F 4 /DA (/Helv 12 Tf 0 g) >>"));
                // One object is both the widget and its field, so its reference goes into the
                // page's /Annots and into the form's /Fields.
                annots += field + " 0 R ";
                fields += field + " 0 R ";
            }
            const int content = pdf.add_stream("", "0 0 1 rg 72 72 200 100 re f");
            kids += std::to_string(pdf.add("<< /Type /Page" + parent +
                                           " /MediaBox [0 0 612 792] /Annots [" + annots +
                                           "] /Contents " + std::to_string(content) + " 0 R >>")) +
                    " 0 R ";
        }
        // The two reserved objects are filled only now, when the lists of fields and kids are
        // whole.
        pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) +
                             " 0 R /AcroForm << /Fields [" + fields +
                             "] /DA (/Helv 0 Tf 0 g) >> >>");
        pdf.set(tree,
                "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
        const std::vector<std::uint8_t> file = pdf.finish(catalog);
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

engine::DocumentId open_long(engine::Engine& engine,
                             const cos::SharedBytes& bytes = long_document()) {
    // The hook is set before the document opens and gives a constant time, so whatever asks it
    // gets the same answer in every run.
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    return *engine::open_session_guarded(engine, "long.pdf", std::nullopt, bytes, std::nullopt);
}

constexpr auto kLater = engine::SignatureRecheck::Later;

// Only the finish is timed. The prepare, the run and the undo that resets the document all sit
// between a pause and a resume.
void rotate_landing(benchmark::State& state, bool read_ahead) {
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine);
    for (auto _ : state) {
        state.PauseTiming();
        auto prepared = engine::prepare_edit(engine, id, engine::edits::RotatePages{{0}, 90});
        engine::run_prepared_edit(*prepared);
        // Dropping the views after the run leaves the finish to read them. It is done while the
        // clock is paused, so both variants differ in the finish alone.
        if (!read_ahead && prepared->written) prepared->written->views.reset();
        state.ResumeTiming();
        if (!engine::finish_prepared_edit(engine, std::move(*prepared), kLater))
            state.SkipWithError("the rotate failed");
        // The undo takes the rotation back, so each turn starts from an unrotated first page
        // instead of adding another 90 degrees to the last.
        state.PauseTiming();
        (void)engine::undo_edit(engine, id, kLater);
        state.ResumeTiming();
    }
}

void BM_RotateLanding(benchmark::State& state) { rotate_landing(state, true); }
void BM_RotateLandingReadingTheViews(benchmark::State& state) { rotate_landing(state, false); }
BENCHMARK(BM_RotateLanding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateLandingReadingTheViews)->Unit(benchmark::kMillisecond);

// One rotate is applied before the loop so that the first turn has something to undo; the redo at
// the end of each turn provides for the next.
void undo_landing(benchmark::State& state, bool read_ahead) {
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine);
    (void)engine::apply_to_document(engine, id, engine::edits::RotatePages{{0}, 90}, kLater);
    for (auto _ : state) {
        // The clock is running here: the prepare counts together with the finish, and only the run
        // between them is left out.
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

// What the save's worker read ahead of the landing.
enum class SavedAhead { Nothing, Views, ViewsAndSignatures };

// Each turn makes a change, then prepares, writes and reopens the save off the clock; the adopting
// alone is timed.
void save_landing(benchmark::State& state, SavedAhead ahead) {
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine);
    int saves = 0;
    for (auto _ : state) {
        // The counter makes every title new ("Save 1", "Save 2"), so that no turn sets the title
        // the document already has.
        state.PauseTiming();
        (void)engine::apply_to_document(
            engine, id, engine::edits::SetInfo{"Title", "Save " + std::to_string(++saves)}, kLater);
        auto prepared = engine::prepare_save(engine, id, false);
        auto bytes = engine::write_prepared_save(*prepared);
        auto reopened = engine::reopen_prepared_save(*prepared, *bytes);
        // Stays empty for SavedAhead::Nothing, which is how the adopting is told that nothing was
        // read ahead.
        std::optional<engine::SavedViews> views;
        // The views must be read before the reopened document is moved into the adopting call
        // below.
        if (ahead != SavedAhead::Nothing) views = engine::read_saved_views(*prepared, **reopened);
        // Only the signatures are dropped; the other views stay, so this variant adds just the
        // signature check to the landing.
        if (views && ahead == SavedAhead::Views) views->read.signatures.reset();
        state.ResumeTiming();
        if (!engine::adopt_saved_document(engine, id, *bytes, std::move(*reopened), "long.pdf",
                                          kLater, std::move(views)))
            state.SkipWithError("the save failed");
    }
}

void BM_SaveLanding(benchmark::State& state) {
    save_landing(state, SavedAhead::ViewsAndSignatures);
}
void BM_SaveLandingCheckingTheSignatures(benchmark::State& state) {
    save_landing(state, SavedAhead::Views);
}
void BM_SaveLandingReadingTheViews(benchmark::State& state) {
    save_landing(state, SavedAhead::Nothing);
}
BENCHMARK(BM_SaveLanding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLandingCheckingTheSignatures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLandingReadingTheViews)->Unit(benchmark::kMillisecond);

// The rectangle starts at 100 by 600, clear of the three comments of each page, which end at 90 by
// 90.
annot::NewComment new_square() {
    annot::NewComment comment;
    comment.colour = {0, 0, 1};
    comment.kind = annot::kinds::Rectangle{{100, 600}, {200, 700}};
    comment.page = 2'500;
    return comment;
}

// Each edit in turn flips between two forms, so that every landing changes
// the document; an added comment is undone before the next.
engine::DocumentEdit annotation_edit(int which, int round) {
    // Rounds count from 1, so the first is odd and turns the colour green. The file's comments
    // start out red, so beginning with the even form would set the colour they already have.
    const bool odd = round % 2 != 0;
    switch (which) {
        case 0: {
            engine::edits::SetCommentProperties colour;
            colour.colour = odd ? annot::Rgb{0, 1, 0} : annot::Rgb{1, 0, 0};
            colour.page = 2'500;
            return colour;
        }
        case 1:
            return engine::edits::EditComment{odd ? "Odd" : "Even", 2'500, 1};
        case 2:
            return engine::edits::AddComment{new_square()};
        // Reached with 3, the fill.
        default:
            return engine::edits::FillField{"Field1", {forms::FieldValue::Text{odd ? "7" : "8"}}};
    }
}
// Indexed by the same number as the switch above and bounded by the DenseRange(0, 3) of the
// registrations; a new kind of edit needs a change in all three.
constexpr const char* kAnnotationEdits[] = {"colour", "contents", "new comment", "fill"};

void annotation_landing(benchmark::State& state, bool read_ahead) {
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kAnnotationEdits[which]);
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine, commented_form());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto prepared = engine::prepare_edit(engine, id, annotation_edit(which, ++round));
        engine::run_prepared_edit(*prepared);
        // These edits have views of their own, apart from those the rotate drops.
        if (!read_ahead && prepared->written) prepared->written->annotation_views.reset();
        state.ResumeTiming();
        if (!engine::finish_prepared_edit(engine, std::move(*prepared), kLater))
            state.SkipWithError("the edit failed");
        state.PauseTiming();
        // Without this, each turn would leave one more square on the page and later turns would
        // measure a fuller one. The other kinds stay applied, since the next round flips them.
        if (which == 2) (void)engine::undo_edit(engine, id, kLater);
        state.ResumeTiming();
    }
}

// Unlike the undo of the rotate, the prepare is off the clock here too, so the figure is the
// finish alone and compares directly with that of the edit.
void annotation_undo_landing(benchmark::State& state, bool read_ahead) {
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kAnnotationEdits[which]);
    engine::Engine engine;
    const engine::DocumentId id = open_long(engine, commented_form());
    (void)engine::apply_to_document(engine, id, annotation_edit(which, 1), kLater);
    for (auto _ : state) {
        state.PauseTiming();
        auto prepared = engine::prepare_step(engine, id, true);
        engine::run_prepared_step(*prepared);
        if (!read_ahead && prepared->written) prepared->written->annotation_views.reset();
        state.ResumeTiming();
        if (!engine::finish_prepared_step(engine, std::move(*prepared), kLater))
            state.SkipWithError("the undo failed");
        state.PauseTiming();
        (void)engine::redo_edit(engine, id, kLater);
        state.ResumeTiming();
    }
}

void BM_AnnotationLanding(benchmark::State& state) { annotation_landing(state, true); }
void BM_AnnotationLandingReadingTheViews(benchmark::State& state) {
    annotation_landing(state, false);
}
void BM_AnnotationUndoLanding(benchmark::State& state) { annotation_undo_landing(state, true); }
void BM_AnnotationUndoLandingReadingTheViews(benchmark::State& state) {
    annotation_undo_landing(state, false);
}
// The range includes both ends, so each function runs four times, once for each label.
BENCHMARK(BM_AnnotationLanding)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotationLandingReadingTheViews)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotationUndoLanding)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotationUndoLandingReadingTheViews)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first page drawn, so that the pool holds the parsed document.
void draw_first_page(renderpool::RenderPool& pool) {
    renderpool::RenderRequest first;
    first.scale = 1.0f;
    renderpool::queue_render_requests(pool, {first});
    // Polls until the pool hands back something, sleeping a millisecond between tries to leave the
    // processor to the workers.
    while (!renderpool::poll_render_pool(pool))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void pool_restart(benchmark::State& state, bool released_elsewhere) {
    engine::Engine engine;
    engine::Session& session = *engine::find_session(engine, open_long(engine));
    for (auto _ : state) {
        state.PauseTiming();
        // Needed in every turn, because the restart puts in a fresh pool that has not drawn
        // anything yet.
        draw_first_page(*session.render_pool);
        state.ResumeTiming();
        if (released_elsewhere) {
            engine::restart_render_pool(session);
            // Leaves the clock running; the next turn pauses it first thing.
            continue;
        }
        // The old pool is moved out first, so that assigning the new one does not destroy it
        // there; its shutdown is the separate last step, inside the timing.
        std::optional<renderpool::RenderPool> old = std::move(session.render_pool);
        session.render_pool = renderpool::start_render_pool(
            session.render_source, engine::render_worker_count(), session.render_options, false);
        renderpool::shutdown_render_pool(std::move(*old));
    }
}

void BM_PoolRestartAfterDrawing(benchmark::State& state) { pool_restart(state, true); }
void BM_PoolRestartDroppingTheOldPoolInTheCall(benchmark::State& state) {
    pool_restart(state, false);
}
// Each restart waits for a page to be drawn first, outside the timing.
BENCHMARK(BM_PoolRestartAfterDrawing)->Unit(benchmark::kMillisecond)->Iterations(100);
// The count is fixed because the library otherwise picks it from the timed part alone: a very
// short restart would call for a great many turns, each with its untimed drawing.
BENCHMARK(BM_PoolRestartDroppingTheOldPoolInTheCall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

}  // namespace
