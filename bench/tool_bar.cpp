// The view keys run every frame: their cost with no key pressed and with
// one key that is not theirs. The tool bar's column (six icon buttons with
// animation, corner marks and tooltips) beside six ImGui::ImageButton.
#include "ui/app/tool_bar.hpp"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include "ui/app/app.hpp"
#include "ui/chrome/view_keys.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/software_frame.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/key_events.hpp"

namespace {

using namespace ts::ui;

// This sets only the ImageButton side. The tool bar draws however many buttons its own two
// arguments give it, so the two numbers must be kept equal by hand for the times to compare.
constexpr int kColumnButtons = 6;

std::string_view no_layout(int) { return {}; }

DocumentTab twenty_pages() {
    PageInfo page;
    page.x1 = page.width = 600;
    page.y1 = page.height = 800;
    return new_tab(1, std::vector<PageInfo>(20, page), {});
}

void BM_ViewShortcutsNoKey(benchmark::State& state) {
    ts::ui::testing::HeadlessImGui imgui;
    DocumentTab tab = twenty_pages();
    FrameKeys keys;
    // No key is recorded before this call, which is the one difference from the benchmark below.
    keys.begin_frame();
    // The benchmark loop sits inside a single frame, so opening and closing a frame is not part of
    // the time per call.
    imgui.frame([&] {
        for (auto _ : state) view_shortcuts(tab, keys, 1, no_layout);
    });
}
BENCHMARK(BM_ViewShortcutsNoKey);

void BM_ViewShortcutsOtherKey(benchmark::State& state) {
    ts::ui::testing::HeadlessImGui imgui;
    DocumentTab tab = twenty_pages();
    FrameKeys keys;
    keys.record(GLFW_KEY_A, GLFW_PRESS, 0);
    keys.begin_frame();
    imgui.frame([&] {
        for (auto _ : state) view_shortcuts(tab, keys, 1, no_layout);
    });
}
BENCHMARK(BM_ViewShortcutsOtherKey);

// Gives both column benchmarks the same fonts, theme and window. The context is handed the address
// of the uploader member, so the uploader is declared first and destroyed last, and a Column must
// stay where it was built.
struct Column {
    ts::ui::testing::KeepingUploader uploader;
    ts::ui::testing::HeadlessImGui imgui{ts::ui::install_fonts(0), ImVec2(800.0f, 600.0f)};
    Column() {
        apply_theme(imgui.context(), false);
        set_texture_uploader(imgui.context(), &uploader);
    }
    template <typename Body>
    void frame(Body body) {
        imgui.upload_fonts();
        imgui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::Begin("column", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
            body();
            ImGui::End();
        });
    }
};

void BM_ToolBarFrame(benchmark::State& state) {
    Column column;
    App app = default_app();
    const ThemePalette palette = light_palette();
    const auto body = [&] {
        benchmark::DoNotOptimize(
            tool_bar_column(area_scope(app), {app.comment_tools, app.fill_sign}, palette));
    };
    // One frame ahead of the loop keeps first-frame work, such as creating the window, out of the
    // timing.
    column.frame(body);
    for (auto _ : state) column.frame(body);
}
BENCHMARK(BM_ToolBarFrame)->Unit(benchmark::kMicrosecond);

void BM_ImageButtonsFrame(benchmark::State& state) {
    Column column;
    // 16 * 16 * 4 = 1024 bytes of 255 make an opaque white square. The temporary vector lives
    // until the full statement ends, so its pointer is valid for the whole call.
    const ImTextureID texture = column.uploader.upload_rgba(std::vector<std::uint8_t>(16 * 16 * 4, 255).data(), 16, 16);
    const auto body = [&] {
        for (int i = 0; i < kColumnButtons; ++i) {
            // All six buttons share one texture, from which this ImageButton overload derives its
            // ID. Without the pushed index their IDs would collide.
            ImGui::PushID(i);
            benchmark::DoNotOptimize(ImGui::ImageButton(texture, ImVec2(16, 16), ImVec2(0, 0),
                                                        ImVec2(1, 1), 8));
            ImGui::PopID();
        }
    };
    column.frame(body);
    for (auto _ : state) column.frame(body);
}
BENCHMARK(BM_ImageButtonsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
