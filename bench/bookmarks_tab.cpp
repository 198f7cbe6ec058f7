// One frame of the Bookmarks tab over 100,000 bookmarks (1,000 chapters of
// 99 sections, some titles long enough to wrap, every one with a page),
// every branch open and the view scrolled to the middle of the tree: the
// frame as it comes while nothing changes; and the frame after the options
// menu's level changes between "Expand all" and "Expand top-level" (the
// visible tree walked again).
#include "ui/panels/bookmarks_tab.hpp"

#include <benchmark/benchmark.h>
#include <imgui_internal.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/memory.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

// Each chapter counts as a bookmark beside its sections: 1,000 * (99 + 1) = 100,000.
constexpr std::size_t kChapters = 1'000;
constexpr std::size_t kSections = 99;
constexpr std::size_t kPages = 500;

// Builds the two-level tree in reading order, each chapter before its own sections, with titles
// numbered from 1.
std::vector<inspect::OutlineNode> large_outline() {
    std::vector<inspect::OutlineNode> chapters(kChapters);
    std::size_t made = 0;
    // The shared counter gives successive bookmarks successive pages and wraps at 500. Chapter 1
    // gets page 0, its sections pages 1 to 99, chapter 2 page 100, and chapter 6, the 501st
    // bookmark, page 0 again.
    const auto titled = [&](inspect::OutlineNode& node, std::string title) {
        node.title = std::move(title);
        // The destination must hold a value before its page index can be written through it.
        node.destination = inspect::Destination{};
        node.destination->page_index = made++ % kPages;
    };
    for (std::size_t c = 0; c < kChapters; ++c) {
        titled(chapters[c], "Chapter " + std::to_string(c + 1));
        chapters[c].children.resize(kSections);
        for (std::size_t s = 0; s < kSections; ++s) {
            std::string title = "Section " + std::to_string(c + 1) + "." + std::to_string(s + 1);
            // Sections 1, 8, 15 and so on up to 99 get the long title, 15 in each chapter, so row
            // heights vary through the tree.
            if (s % 7 == 0) title += " on the long way round the whole of the subject at hand";
            titled(chapters[c].children[s], std::move(title));
        }
    }
    return chapters;
}

struct TabBench {
    testing::WidgetFrame ui{false, ImVec2(360.0f, 900.0f)};
    App app = default_app();
    DocumentTab tab;
    engine::Session session;
    InspectorRequests requests;
    BookmarkMatchSet matches;
    bool scroll_to_middle = false;

    // The tab and the session are given the same 500 pages, so every bookmark's page index is in
    // range. All the settling frames run here, outside the timed loops.
    TabBench() {
        std::vector<PageInfo> pages(kPages, PageInfo{0, 0, 612, 792, 612, 792, 0, ""});
        tab = new_tab(1, pages, app.documents.default_view);
        session.structure.inspected.outline = large_outline();
        for (std::size_t i = 0; i < kPages; ++i)
            session.structure.inspected.pages.push_back({std::to_string(i + 1)});
        expand(std::numeric_limits<std::uint32_t>::max());
        for (int i = 0; i < 3; ++i) frame();
        // The scroll waits until frames have been drawn, because ImGui derives the scroll range
        // from content laid out earlier; on the first frame there would be no middle to go to. The
        // frames after it let the new position take effect.
        scroll_to_middle = true;
        for (int i = 0; i < 3; ++i) frame();
    }
    // Only stores the level in the interface's memory; the next frame drawn picks it up.
    void expand(std::uint32_t level) {
        memory_insert(ui.context(), memory_id("1", memory_id("bookmark_expand")), level);
    }
    // The titles it drew into `titles` when given.
    void frame(std::string* titles = nullptr) {
        PanelContext context{app.panels,
                             app.comment_tools,
                             app.documents.engine,
                             app.gui_context.get(),
                             SidePanel::Bookmarks,
                             tab,
                             1,
                             session,
                             theme_palette(ui.context()),
                             true,
                             false,
                             false,
                             false,
                             requests};
        ui.frame([&] {
            ImGui::BeginChild("scroll", ImVec2(0, 0));
            // The exchange clears the flag, so the position is set once and later frames keep it.
            // It must come after BeginChild, since SetScrollY acts on the current window.
            if (std::exchange(scroll_to_middle, false))
                ImGui::SetScrollY(ImGui::GetScrollMaxY() / 2);
            // Logging collects the text ImGui renders from here on, which shows what is really in
            // view.
            if (titles) ImGui::LogToBuffer();
            show_bookmarks_tab(context, matches, "");
            if (titles) {
                *titles = ImGui::GetCurrentContext()->LogBuffer.c_str();
                // Finishing the log clears its buffer, so the text is copied out first.
                ImGui::LogFinish();
            }
            ImGui::EndChild();
        });
    }
};

void BM_BookmarksTabFrame(benchmark::State& state) {
    TabBench bench;
    // The middle of the tree: chapter 500's sections.
    std::string titles;
    // This frame is drawn before timing starts, so the cost of logging isn't measured.
    bench.frame(&titles);
    if (titles.find("Section 500.") == std::string::npos)
        state.SkipWithError(
            ("the frame does not show the middle of the tree: " + titles.substr(0, 200)).c_str());
    for (auto _ : state) bench.frame();
    state.counters["bookmarks"] = static_cast<double>(kChapters * (kSections + 1));
}
BENCHMARK(BM_BookmarksTabFrame)->Unit(benchmark::kMicrosecond);

void BM_BookmarksTabFrameAfterAnExpand(benchmark::State& state) {
    TabBench bench;
    bool all = false;
    for (auto _ : state) {
        // The flag flips on each pass: odd passes store the largest level, even passes level 1.
        // From the second pass on, each frame therefore meets a level other than the one before
        // it.
        bench.expand((all = !all) ? std::numeric_limits<std::uint32_t>::max() : 1);
        bench.frame();
    }
}
BENCHMARK(BM_BookmarksTabFrameAfterAnExpand)->Unit(benchmark::kMillisecond);

}  // namespace
