// One frame of the edit-text line input over a session that holds a page
// of 50,000 content operations: as drawn (the layouter reads a snapshot of
// a few numbers), and with the deep copy of the whole session that the
// layouter used to get every frame, beside an empty frame.
#include <benchmark/benchmark.h>

#include "ui/editing/edit_text_line_input.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts::ui;

constexpr std::size_t kOperations = 50'000;

TextEditSession dense_session() {
    TextEditSession session;
    session.text = "The paragraph being edited\nover two lines";
    session.region.size = 11;
    session.operations.reserve(kOperations);
    for (std::size_t i = 0; i < kOperations; ++i) {
        ts::content::Operation op;
        op.op = i % 2 ? "Tj" : "Td";
        op.operands = {ts::cos::Object::integer(static_cast<std::int64_t>(i)),
                       ts::cos::Object::real(1.5)};
        session.operations.push_back(std::move(op));
    }
    session.regions.resize(2000);
    for (auto& region : session.regions) region.text = "a line of page text in a region";
    return session;
}

enum class Variant { Empty, Snapshot, FullCopy };

void run(benchmark::State& state, Variant variant) {
    testing::WidgetFrame ui(false, ImVec2(600.0f, 300.0f));
    TextEditSession session = dense_session();
    std::optional<bool> answer;
    const auto body = [&] {
        if (variant == Variant::Empty) return;
        if (variant == Variant::FullCopy)
            benchmark::DoNotOptimize(clone_text_edit_session(session));
        LineInputValues values{.session = session, .answer = answer};
        values.box_width = 400;
        edit_text_line_input(values);
    };
    for (int i = 0; i < 3; ++i) ui.frame(body);
    for (auto _ : state) ui.frame(body);
}

void BM_EmptyFrame(benchmark::State& state) { run(state, Variant::Empty); }
void BM_LineInputSnapshot(benchmark::State& state) { run(state, Variant::Snapshot); }
void BM_LineInputFullCopy(benchmark::State& state) { run(state, Variant::FullCopy); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineInputSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineInputFullCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
