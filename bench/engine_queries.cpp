// Queries the interface makes of the engine while drawing: the comment
// summary over a large list of comments with replies.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/comment_summary.hpp"

namespace {

// 10,000 comments: every fourth a top-level comment, the next three a chain
// of replies to it, spread over 100 pages.
std::vector<ts::engine::CommentInfo> comments_with_replies() {
    std::vector<ts::engine::CommentInfo> list;
    list.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        ts::engine::CommentInfo c;
        c.subtype = i % 3 == 0 ? "Highlight" : "Text";
        c.author = "Author " + std::to_string(i % 17);
        c.contents = "Comment text number " + std::to_string(i) + "\nwith a second line";
        c.date = "2026-12-" + std::to_string(10 + i % 9) + " 10:00";
        c.id = "id" + std::to_string(i);
        c.page = static_cast<std::uint64_t>(i / 100);
        if (i % 4 != 0) c.in_reply_to = "id" + std::to_string(i - 1);
        list.push_back(std::move(c));
    }
    return list;
}

void comment_summary(benchmark::State& state) {
    const auto list = comments_with_replies();
    const auto order = static_cast<ts::engine::CommentSummaryOrder>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ts::engine::comment_summary_text("report.pdf", list, order));
    }
}
BENCHMARK(comment_summary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
