// The File menu drawn from the command table with every row's availability,
// and one frame's shortcut pass, each beside a plain Dear ImGui frame that
// draws a menu of as many fixed items.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "ui/app/keyboard.hpp"
#include "ui/app/menu_bar.hpp"
#include "ui/commands/menus.hpp"
#include "ui/testing/app_frames.hpp"

namespace {

constexpr int kFileRows = 30;

// OpenPopup and BeginPopup must run at the same level of the ID stack to name the same popup.
// Opening it in every frame keeps the menu up without a click, and EndPopup may be called only
// when BeginPopup returned true.
void in_open_popup(const std::function<void()>& body) {
    ImGui::OpenPopup("menu");
    if (ImGui::BeginPopup("menu")) {
        body();
        ImGui::EndPopup();
    }
}

void BM_FileMenuFrame(benchmark::State& state) {
    ts::ui::AppFrames frames;
    for (int i = 0; i < 8; ++i) frames.add_document("document " + std::to_string(i) + ".pdf");
    frames.app.documents.active_tab = 0;
    frames.app.user_settings.recent_files.push_back({"a.pdf", "/tmp/a.pdf", 1, 1});
    const auto body = [&](ts::ui::ShellContext&) {
        in_open_popup([&] {
            ts::ui::command_menu(ts::ui::area_scope(frames.app), frames.app.combine, "File");
        });
    };
    // One frame runs before the timing, so windows and popups created on first use are not
    // counted. The other benchmarks here do the same.
    frames.shell.frame(body);
    for (auto _ : state) frames.shell.frame(body);
}
BENCHMARK(BM_FileMenuFrame);

void BM_PlainMenuFrame(benchmark::State& state) {
    ts::ui::FakeShell shell;
    std::vector<std::string> labels;
    // The labels are made ahead of the loop, so building strings is not part of the plain menu's
    // time.
    for (int i = 0; i < kFileRows; ++i) labels.push_back("Menu entry " + std::to_string(i));
    const auto body = [&](ts::ui::ShellContext&) {
        in_open_popup([&] {
            // Dear ImGui only draws the shortcut text here; it does not react to the keys.
            for (const std::string& label : labels) ImGui::MenuItem(label.c_str(), "Ctrl+O");
        });
    };
    shell.frame(body);
    for (auto _ : state) shell.frame(body);
}
BENCHMARK(BM_PlainMenuFrame);

void BM_ShortcutPassFrame(benchmark::State& state) {
    ts::ui::AppFrames frames;
    frames.add_document("a.pdf");
    frames.app.documents.active_tab = 0;
    // The keyboard pass runs inside a frame because it needs the shell's context. No key press is
    // queued here, so this is the cost of a frame in which nobody types.
    const auto body = [&](ts::ui::ShellContext& context) {
        ts::ui::handle_keyboard(frames.app, context);
    };
    frames.shell.frame(body);
    for (auto _ : state) frames.shell.frame(body);
}
BENCHMARK(BM_ShortcutPassFrame);

// The cost of the shell's frame with nothing in it, to be subtracted when reading the other times.
void BM_EmptyFrame(benchmark::State& state) {
    ts::ui::FakeShell shell;
    const auto body = [](ts::ui::ShellContext&) {};
    shell.frame(body);
    for (auto _ : state) shell.frame(body);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
