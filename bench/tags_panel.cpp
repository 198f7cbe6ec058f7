// One frame of the Tags panel over a tree of 1,000,000 tags (1,000 sections
// of 999 paragraphs), a paragraph selected and nothing typed: the frame as it
// comes while nothing changes; and an empty frame of the same context, the
// cost every frame has anyway.
#include "ui/tags_ui/tags_panel.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::uint32_t kSections = 1'000;
constexpr std::uint32_t kParagraphs = 999;

std::shared_ptr<const std::vector<TagEntry>> large_tree() {
    std::vector<TagEntry> tags;
    tags.reserve(kSections * (kParagraphs + 1));
    std::uint32_t number = 1;
    for (std::uint32_t s = 0; s < kSections; ++s) {
        TagEntry section;
        section.number = number++;
        section.tag_type = "Sect";
        const cos::Reference parent{section.number, 0};
        tags.push_back(section);
        for (std::uint32_t p = 0; p < kParagraphs; ++p) {
            TagEntry paragraph;
            paragraph.number = number++;
            paragraph.tag_type = "P";
            paragraph.depth = 1;
            paragraph.parent = parent;
            paragraph.page_index = s;
            tags.push_back(paragraph);
        }
    }
    return std::make_shared<const std::vector<TagEntry>>(std::move(tags));
}

struct PanelBench {
    testing::WidgetFrame ui{false, ImVec2(360.0f, 900.0f)};
    TagsPanelState state;
    std::vector<TagContentItem> content;

    PanelBench() {
        // The tree as the panel's cache holds it, so its rows are kept.
        state.tree_cache = TagTreeCache{1, 0, large_tree()};
        select_tag(state, *state.tree_cache->tags, {500'000, 0});
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() {
        ui.frame([&] {
            show_tags_panel(theme_palette(ui.context()), 1, *state.tree_cache->tags, content, state,
                            true);
        });
    }
};

void BM_TagsPanelFrame(benchmark::State& bench_state) {
    PanelBench bench;
    for (auto _ : bench_state) bench.frame();
}
BENCHMARK(BM_TagsPanelFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& bench_state) {
    PanelBench bench;
    for (auto _ : bench_state) bench.ui.frame([] {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
