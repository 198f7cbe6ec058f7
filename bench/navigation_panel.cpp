// The bookmark match set over 10,000 bookmarks in chains 33 deep, every one
// matching; and one frame of the Search tab with 2,000 matches beside one
// frame of an ImGui Selectable list of 2,000 ready strings, in the same
// context and window size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/panels/bookmark_matches.hpp"
#include "ui/panels/search_tab.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

// 10,000 bookmarks in chains of 33 make 303 full chains (9,999 bookmarks) and a last chain of one,
// so the outline has 304 roots.
constexpr int kDepth = 33;
constexpr int kBookmarks = 10'000;
constexpr std::size_t kMatches = 2'000;

std::vector<inspect::OutlineNode> deep_outline() {
    std::vector<inspect::OutlineNode> roots;
    int made = 0;
    while (made < kBookmarks) {
        inspect::OutlineNode chain;
        inspect::OutlineNode* at = &chain;
        for (int d = 0; d < kDepth && made < kBookmarks; ++d, ++made) {
            at->title = "Chapter " + std::to_string(made) + " of the Guide";
            // A child is added only when the next turn will fill it, so no chain ends in an
            // untitled bookmark. Each node gets at most one child, so `at` stays valid until the
            // chain is moved into the roots.
            if (d + 1 < kDepth && made + 1 < kBookmarks) at = &at->children.emplace_back();
        }
        roots.push_back(std::move(chain));
    }
    return roots;
}

void BM_BookmarkMatchSet(benchmark::State& state) {
    const std::vector<inspect::OutlineNode> outline = deep_outline();
    // The key is made once outside the loop, so only the building and dropping of the set is
    // timed.
    const std::string key = bookmark_search_key("guide");
    for (auto _ : state) {
        BookmarkMatchSet set = bookmark_match_set(outline, key);
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_BookmarkMatchSet)->Unit(benchmark::kMicrosecond);

// One page of 4,000 one-letter runs on one line; a match every other run.
std::shared_ptr<const render::PageText> letters_page() {
    std::vector<render::TextRun> runs(2 * kMatches);
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i].text = std::string(1, 'a' + i % 26);
    auto text = render::PageText::from_sequences(runs, std::vector<std::uint32_t>(runs.size(), 0),
                                                 std::vector<bool>(runs.size(), false));
    return std::make_shared<const render::PageText>(std::move(*text));
}

void BM_SearchTabFrame(benchmark::State& state) {
    testing::WidgetFrame ui(false, ImVec2(360.0f, 900.0f));
    App app = default_app();
    DocumentTab tab = new_tab(1, std::vector<PageInfo>(1), app.documents.default_view);
    tab.view.page_count = 1;
    // The page's text is put straight into the tab's cache, because the session below is
    // default-constructed and no file is opened for it.
    tab.caches.page_texts[0] = letters_page();
    FindState find;
    find.input = find.query = "a";
    find.searched.insert(0);
    // The matches are written by hand, not searched for. Match i is {0, 2i, 2i + 1}, so the last
    // one (i = 1,999) holds 3,998 and 3,999, still inside the page's 4,000 runs. Raising kMatches
    // lengthens the page with it.
    for (std::size_t i = 0; i < kMatches; ++i) find.matches.push_back({0, 2 * i, 2 * i + 1});
    tab.view.find = find;
    engine::Session session;
    InspectorRequests requests;
    PanelContext context{app.panels,
                         app.comment_tools,
                         app.documents.engine,
                         app.gui_context.get(),
                         SidePanel::Search,
                         tab,
                         1,
                         session,
                         theme_palette(ui.context()),
                         false,
                         false,
                         false,
                         false,
                         requests};
    const auto body = [&] { show_search_tab(context); };
    // Three untimed frames come first, so that the window's creation and first layout stay out of
    // the measured frames.
    for (int i = 0; i < 3; ++i) ui.frame(body);
    for (auto _ : state) ui.frame(body);
}
BENCHMARK(BM_SearchTabFrame)->Unit(benchmark::kMicrosecond);

void BM_SelectableListFrame(benchmark::State& state) {
    testing::WidgetFrame ui(false, ImVec2(360.0f, 900.0f));
    std::vector<std::string> rows;
    // ImGui does not draw what follows "##" but counts it in the widget's ID, so 2,000 rows with
    // the same visible text keep distinct IDs.
    for (std::size_t i = 0; i < kMatches; ++i)
        rows.push_back("\u2026abcdef ghi jklmnop\u2026##" + std::to_string(i));
    const auto body = [&] {
        // Every row is submitted in each frame, including those scrolled out of the window; there
        // is no clipper.
        for (const std::string& row : rows) ImGui::Selectable(row.c_str());
    };
    for (int i = 0; i < 3; ++i) ui.frame(body);
    for (auto _ : state) ui.frame(body);
}
BENCHMARK(BM_SelectableListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
