// Queries the interface makes of the engine while drawing: the comment
// summary over a large list of comments with replies, and which rows of the
// command table are enabled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/command_availability.hpp"
#include "engine/comment_summary.hpp"

namespace {

// 10,000 comments: every fourth a top-level comment, the next three a chain
// of replies to it, spread over 100 pages.
std::vector<ts::annot::CommentRecord> comments_with_replies() {
    std::vector<ts::annot::CommentRecord> list;
    list.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        ts::annot::CommentRecord c;
        c.subtype = i % 3 == 0 ? "Highlight" : "Text";
        c.author = "Author " + std::to_string(i % 17);
        c.contents = "Comment text number " + std::to_string(i) + "\nwith a second line";
        c.modified = "2026-12-" + std::to_string(10 + i % 9) + " 10:00";
        c.name = "id" + std::to_string(i);
        c.page = static_cast<std::size_t>(i / 100);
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

// Eight sessions with editable documents; with `protected_files` each is
// opened with a user password at revision 6, whose permissions are sealed in
// an encrypted block.
std::vector<ts::engine::Session> eight_sessions(bool protected_files) {
    std::vector<ts::engine::Session> sessions(8);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        sessions[i].id = i + 1;
        sessions[i].document = ts::cos::Document{};
        sessions[i].structure.inspected.comments.resize(3);
        sessions[i].undo.resize(2);
        if (protected_files) {
            auto handler = std::make_shared<ts::crypt::SecurityHandler>();
            handler->params.v = 5;
            handler->params.r = 6;
            handler->params.p = -1 & ~ts::crypt::kPermModify;
            handler->params.perms = std::string(16, '\x5a');
            handler->file_key = std::string(32, '\x17');
            handler->restricted = true;
            sessions[i].document->security = std::move(handler);
        }
    }
    return sessions;
}

// One frame's look at a 300-row command table for the active tab.
void command_enabled_frame(benchmark::State& state) {
    const auto sessions = eight_sessions(state.range(0) != 0);
    std::vector<ts::engine::CommandRow> rows;
    for (int i = 0; i < 300; ++i) {
        const auto requirement = static_cast<ts::engine::CommandRequirement>(i % 20);
        rows.push_back({"area.action", "Action", std::nullopt, requirement});
    }
    for (auto _ : state) {
        int enabled = 0;
        for (const ts::engine::CommandRow& row : rows) {
            enabled += ts::engine::command_enabled(row, sessions, 6) ? 1 : 0;
        }
        benchmark::DoNotOptimize(enabled);
    }
}
BENCHMARK(command_enabled_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
