// One frame of the Pages tab over a 10,000-page document scrolled to its
// middle, beside one frame of an ImGuiListClipper list of 10,000 rows of a
// fixed height, in the same context and window size. Both draw only what
// shows; the tab also lays out its cells from cached heights and notes the
// thumbnails near the view.
#include "ui/panels/pages_tab.hpp"

#include <benchmark/benchmark.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kPages = 10'000;

void BM_PagesTabFrame(benchmark::State& state) {
    testing::WidgetFrame ui(false, ImVec2(360.0f, 900.0f));
    App app = default_app();
    std::vector<PageInfo> pages(kPages, PageInfo{0, 0, 612, 792, 612, 792, 0, ""});
    for (std::size_t i = 0; i < kPages; ++i) pages[i].label = std::to_string(i + 1);
    DocumentTab tab = new_tab(1, pages, app.documents.default_view);
    tab.view.current_page = kPages / 2;
    engine::Session session;
    InspectorRequests requests;
    PanelContext context{app.panels,
                         app.comment_tools,
                         app.documents.engine,
                         app.gui_context.get(),
                         SidePanel::Pages,
                         tab,
                         1,
                         session,
                         theme_palette(ui.context()),
                         true,
                         false,
                         false,
                         false,
                         requests};
    const auto body = [&] {
        ImGui::BeginChild("scroll", ImVec2(0, 0));
        show_pages_tab(context);
        ImGui::EndChild();
        tab.caches.wanted_pages.clear();
    };
    for (int i = 0; i < 3; ++i) ui.frame(body);
    for (auto _ : state) ui.frame(body);
}
BENCHMARK(BM_PagesTabFrame)->Unit(benchmark::kMicrosecond);

void BM_ClipperListFrame(benchmark::State& state) {
    testing::WidgetFrame ui(false, ImVec2(360.0f, 900.0f));
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < kPages; ++i) rows.push_back("Page " + std::to_string(i + 1));
    const auto body = [&] {
        ImGui::BeginChild("scroll", ImVec2(0, 0));
        ImGui::SetScrollY(ImGui::GetScrollMaxY() / 2);
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(rows.size()), 200.0f);
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
                ImGui::Selectable(rows[static_cast<std::size_t>(i)].c_str(), false, 0,
                                  ImVec2(0, 196.0f));
        ImGui::EndChild();
    };
    for (int i = 0; i < 3; ++i) ui.frame(body);
    for (auto _ : state) ui.frame(body);
}
BENCHMARK(BM_ClipperListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
