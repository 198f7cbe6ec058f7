// The command palette's candidates, as gathered once per frame while the
// palette is open, beside a plain case-folded substring filter over the same
// labels, and the command table's lookup by id.
#include "ui/commands/command_palette.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/tool_catalog.hpp"
#include "text/text_queries.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/testing/app_frames.hpp"

namespace {

// One frame's gathering: every command and tool is scored against the query
// and every tool's command is looked up in the command table. Queries: none
// (every candidate kept), "rot" (a few kept), "zqx" (none kept, every text
// searched in full).
void BM_CollectPaletteEntries(benchmark::State& state) {
    static const char* const kQueries[] = {"", "rot", "zqx"};
    const char* query = kQueries[state.range(0)];
    ts::ui::AppFrames frames;
    frames.add_document("document.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    std::size_t rows = 0;
    frames.shell.frame([&](ts::ui::ShellContext&) {
        for (auto _ : state) {
            const auto entries =
                ts::ui::collect_palette_entries(frames.app.documents, frames.app.combine, query);
            rows = entries.size();
            benchmark::DoNotOptimize(entries.data());
        }
    });
    state.SetLabel(query[0] ? query : "(empty)");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CollectPaletteEntries)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Every command id of the table looked up once: what the dispatcher, the
// menus and the palette's tool rows pay per id.
void BM_FindEveryCommand(benchmark::State& state) {
    std::vector<std::string> ids;
    for (const ts::ui::CommandEntry& entry : ts::ui::command_table()) ids.emplace_back(entry.id);
    for (auto _ : state) {
        for (const std::string& id : ids) benchmark::DoNotOptimize(ts::ui::find_command(id));
    }
    state.counters["ids"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_FindEveryCommand)->Unit(benchmark::kMicrosecond);

void BM_PlainSubstringFilter(benchmark::State& state) {
    std::vector<std::string> labels;
    for (const ts::ui::CommandEntry& entry : ts::ui::command_table())
        labels.emplace_back(entry.label);
    for (const ts::engine::ToolGroup& group : ts::engine::tool_groups()) {
        labels.emplace_back(group.title);
        for (const auto& section : group.sections) {
            for (const auto& tool : section.tools) labels.emplace_back(tool.label);
        }
    }
    for (auto _ : state) {
        std::vector<const std::string*> kept;
        for (const std::string& label : labels) {
            if (ts::text::fold_case(label).find("rot") != std::string::npos) kept.push_back(&label);
        }
        benchmark::DoNotOptimize(kept.data());
    }
}
BENCHMARK(BM_PlainSubstringFilter)->Unit(benchmark::kMicrosecond);

}  // namespace
