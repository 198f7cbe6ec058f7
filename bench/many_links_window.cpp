// A new comment on the page of 32,852 links as the window makes it: the
// comment edit handed to the tab as the drawing tools hand it, then the
// frames the window draws until it has nothing left to draw (the edit, the
// comment list, the page's new picture). The time runs to the last of those
// frames; the quiet wait after it is not counted.
#include <benchmark/benchmark.h>

#include <chrono>

#include "annot/new_comment.hpp"
#include "engine/open_session.hpp"
#include "many_links_page.hpp"
#include "ui/testing/app_frames.hpp"

namespace {

using namespace ts;
using namespace ts::ui;
using Clock = std::chrono::steady_clock;

// No frame due within this long: the window is idle.
constexpr auto kQuiet = std::chrono::milliseconds(150);

engine::DocumentEdit new_square(int round) {
    annot::NewComment comment;
    comment.colour = {1, 0, 0};
    const double x = 100 + (round % 20) * 10;
    comment.kind = annot::kinds::Rectangle{{x, 600}, {x + 50, 650}};
    return engine::edits::AddComment{std::move(comment)};
}

// Frames while one is due; the time of the last one drawn.
Clock::time_point frames_while_due(AppFrames& frames, Clock::time_point since) {
    Clock::time_point last = since;
    for (int drawn = 0; drawn < 1000 && frames.shell.wait_for_next_frame(kQuiet); ++drawn) {
        frames.frame();
        last = Clock::now();
    }
    return last;
}

void BM_WindowNewComment(benchmark::State& state) {
    AppFrames frames;
    const auto opened = engine::open_session_guarded(frames.app.documents.engine, "links.pdf",
                                                     std::nullopt, bench::linked_page(),
                                                     std::nullopt);
    if (!opened) return state.SkipWithError("the file did not open");
    frames.app.documents.tabs.push_back(
        new_tab(*opened, session_pages(*engine::find_session(frames.app.documents.engine, *opened)),
                frames.app.documents.default_view));
    frames.app.documents.active_tab = 0;
    frames.start();
    frames_while_due(frames, Clock::now());
    DocumentTab& tab = frames.app.documents.tabs.at(0);
    int round = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        tab.pending_edit = new_square(++round);
        frames.frame();
        const Clock::time_point end = frames_while_due(frames, Clock::now());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        frames.shell.sent().clear();
    }
    const engine::Session* session = session_of(frames.app.documents, tab.document_id);
    if (!session || session->undo.size() < static_cast<std::size_t>(round))
        state.SkipWithError("not every comment was made");
}
BENCHMARK(BM_WindowNewComment)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
