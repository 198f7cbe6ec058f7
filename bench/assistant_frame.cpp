// One frame of the "Ask local AI" window with its Answer view showing an
// answer of 24,000 bytes of Markdown (paragraphs with strong text, a list
// and a table, converted once as the worker does), and beside it the frame
// of the same window with nothing prepared or answered.
#include <benchmark/benchmark.h>

#include <string>

#include "local_ai/answer_markdown.hpp"
#include "ui/local_ai/assistant_host.hpp"
#include "ui/local_ai/assistant_panel.hpp"
#include "ui/shell/fake_shell.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

std::string long_answer() {
    std::string text;
    int n = 0;
    while (text.size() < local_ai::kMaxAnswerBytes - 400) {
        ++n;
        text += "The document's section " + std::to_string(n) +
                " says the **budget** grows by a tenth each year, and the review *follows* it "
                "[S1].\n\n- first point of " +
                std::to_string(n) + "\n- second point [S2]\n\n| year | sum |\n|---|---|\n| " +
                std::to_string(2000 + n) + " | " + std::to_string(n * 10) + " |\n\n";
    }
    text.resize(local_ai::kMaxAnswerBytes - 400);
    return text;
}

struct WindowBench {
    FakeShell shell;
    Documents documents;
    AssistantState state;
    AssistantRequests requests;

    explicit WindowBench(bool answered) {
        state.open = true;
        if (answered) {
            local_ai::ChatAnswer answer;
            answer.text = long_answer();
            answer.blocks = local_ai::parse_answer_markdown(answer.text);
            state.answer = std::move(answer);
            state.show_answer = true;
            state.sent_model = "local-model";
        }
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() {
        shell.frame([&](ShellContext& context) {
            show_local_ai_panel(documents, state, requests, context);
        });
    }
};

void BM_AssistantFrameWithLongAnswer(benchmark::State& state) {
    WindowBench bench(true);
    for (auto _ : state) bench.frame();
    state.counters["answer_bytes"] = static_cast<double>(bench.state.answer->text.size());
}
BENCHMARK(BM_AssistantFrameWithLongAnswer)->Unit(benchmark::kMicrosecond);

void BM_AssistantFrameEmpty(benchmark::State& state) {
    WindowBench bench(false);
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_AssistantFrameEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
