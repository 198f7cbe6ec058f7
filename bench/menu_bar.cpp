// One frame of the open Edit and View menus (each walks the whole command
// table, the View menu adds its zoom, history and page display entries)
// beside a frame of plain ImGui::MenuItem calls over the same labels.
#include "ui/app/menu_bar.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/chrome/view_menu.hpp"
#include "ui/commands/menus.hpp"
#include "ui/testing/app_frames.hpp"

namespace {

void in_open_popup(const std::function<void()>& body) {
    ImGui::OpenPopup("menu");
    if (ImGui::BeginPopup("menu")) {
        body();
        ImGui::EndPopup();
    }
}

// The labels of both menus as they are drawn with a document open.
std::vector<std::string> menu_labels(const ts::ui::App& app) {
    std::vector<std::string> labels;
    for (const std::string_view menu : {"Edit", "View"}) {
        for (const ts::ui::MenuRow& row :
             ts::ui::menu_rows(app.documents, app.combine, app.user_settings, menu))
            labels.push_back(row.label);
    }
    for (const char* label :
         {"Actual size", "Zoom to page level", "Fit to width", "Fit to height", "Fit visible",
          "Zoom in", "Zoom out", "Rotate view clockwise", "Rotate view counterclockwise",
          "Previous view", "Next view", "Single page", "Two-page view", "Continuous scrolling",
          "Show cover page in two-page view", "Display theme", "Side panels"}) {
        labels.emplace_back(label);
    }
    return labels;
}

ts::ui::AppFrames& frames_with_document() {
    static ts::ui::AppFrames frames;
    if (frames.app.documents.tabs.empty()) {
        frames.add_document("a.pdf");
        frames.app.documents.active_tab = 0;
    }
    return frames;
}

void BM_EditAndViewMenusFrame(benchmark::State& state) {
    ts::ui::AppFrames& frames = frames_with_document();
    std::optional<std::string> chosen;  // nothing is clicked
    const auto body = [&](ts::ui::ShellContext&) {
        in_open_popup([&] {
            ts::ui::command_menu(ts::ui::area_scope(frames.app), frames.app.combine, "Edit");
            ts::ui::view_menu(frames.app.documents, frames.app.workspace,
                              frames.app.gui_context.get(), ts::ui::Color32{120, 120, 120, 255},
                              ts::ui::view_menu_calls(ts::ui::area_scope(frames.app),
                                                      frames.app.combine, chosen));
        });
    };
    frames.shell.frame(body);
    for (auto _ : state) frames.shell.frame(body);
}
BENCHMARK(BM_EditAndViewMenusFrame);

void BM_PlainMenuItemsFrame(benchmark::State& state) {
    ts::ui::AppFrames& frames = frames_with_document();
    const std::vector<std::string> labels = menu_labels(frames.app);
    const auto body = [&](ts::ui::ShellContext&) {
        in_open_popup([&] {
            for (const std::string& label : labels) ImGui::MenuItem(label.c_str(), "Ctrl+K");
        });
    };
    frames.shell.frame(body);
    for (auto _ : state) frames.shell.frame(body);
}
BENCHMARK(BM_PlainMenuItemsFrame);

}  // namespace
