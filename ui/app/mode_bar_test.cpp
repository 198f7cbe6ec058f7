// The mode bar in real frames: clicks found by sweeping the pointer across
// the bar, so the tests do not depend on the exact widths of texts.
#include "ui/app/mode_bar.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string_view>

#include "ui/chrome/workspace_mode.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

constexpr float kBarCentreY = 62.0f;  // the bar spans 38 to 86

// Clicks along the bar from `from` towards `to` until `hit` holds; the x
// that hit, or none.
std::optional<float> sweep_click(AppFrames& frames, float from, float to,
                                 const std::function<bool()>& hit) {
    const float step = from < to ? 8.0f : -8.0f;
    for (float x = from; from < to ? x <= to : x >= to; x += step) {
        frames.shell.click(ImVec2(x, kBarCentreY));
        frames.frame();
        frames.frame();
        if (hit()) return x;
    }
    return std::nullopt;
}

TEST(ModeBar, WithoutADocumentTheDocumentButtonsDoNothing) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    const auto search = sweep_click(frames, 1420, 700, [&] {
        EXPECT_FALSE(app.requests.dialog) << "Print, Save and Properties are disabled";
        EXPECT_FALSE(app.transfers.file_lists->file_dialog_open);
        return app.chrome.palette_open;
    });
    EXPECT_TRUE(search) << "the search field opens the palette";
}

TEST(ModeBar, DocumentPropertiesOpensTheDialogDirectly) {
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    App& app = frames.app;
    // The Print button stands on the way and opens its own dialog.
    bool print_opened = false;
    const auto hit = sweep_click(frames, 1420, 900, [&] {
        if (app.requests.dialog && app.requests.dialog->kind == Dialog::Print) {
            print_opened = true;
            app.requests.dialog.reset();
        }
        return app.requests.dialog.has_value();
    });
    ASSERT_TRUE(hit);
    EXPECT_TRUE(print_opened);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Properties);
    EXPECT_EQ(app.requests.dialog->payload, 0);
}

TEST(ModeBar, ModeButtonsSwitchEvenWhenSelected) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    const auto read =
        sweep_click(frames, 100, 800, [&] { return app.workspace.mode == WorkspaceMode::Read; });
    ASSERT_TRUE(read);
    // "All tools" lies left of Read: sweep back to it.
    const auto all =
        sweep_click(frames, *read, 100, [&] { return app.workspace.mode == WorkspaceMode::All; });
    ASSERT_TRUE(all);
    app.workspace.tools_pane = "stamp";
    app.workspace.panel_reveal_queue.clear();
    frames.shell.click(ImVec2(*all, kBarCentreY));
    frames.frame();
    frames.frame();
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::All);
    EXPECT_FALSE(app.workspace.tools_pane) << "the full switch ran again";
}

// In the smallest window (820 points wide) every mode button takes its
// click and so does the search field, which once lay over E-Sign.
TEST(ModeBar, AtTheSmallestWindowEveryModeButtonShowsBesideTheSearch) {
    AppFrames frames{FakeShell(ImVec2(820.0f, 520.0f))};
    frames.start();
    App& app = frames.app;
    for (const WorkspaceMode mode :
         {WorkspaceMode::Read, WorkspaceMode::Edit, WorkspaceMode::Convert, WorkspaceMode::Sign}) {
        EXPECT_TRUE(sweep_click(frames, 100, 600, [&] { return app.workspace.mode == mode; }))
            << workspace_mode_name(mode);
        set_workspace_mode(area_scope(app), WorkspaceMode::All, true);
        frames.frame();
    }
    EXPECT_TRUE(sweep_click(frames, 600, 100, [&] { return app.chrome.palette_open; }));
    ImGuiContext* context = frames.shell.context().imgui();
    start_widget_recording(context);
    frames.frame();
    const WidgetTree tree = take_widget_tree(context);
    stop_widget_recording(context);
    const auto right_of = [&](std::string_view label) -> std::optional<double> {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.bounds) return node.bounds->x1;
        return std::nullopt;
    };
    const auto left_of = [&](std::string_view label) -> std::optional<double> {
        for (const auto& [id, node] : tree.nodes)
            if (node.label == label && node.bounds) return node.bounds->x0;
        return std::nullopt;
    };
    ASSERT_TRUE(right_of("E-Sign") && left_of("Find tools and commands"));
    EXPECT_LE(*right_of("E-Sign"), *left_of("Find tools and commands"))
        << "the search field lies over the last mode button";
}

// The Menu button's popup after a click on it: its scroll area, or none
// when no popup opened.
const ImGuiWindow* menu_scroll_area(AppFrames& frames) {
    frames.start();
    frames.shell.click(ImVec2(30, kBarCentreY));
    frames.frame();
    frames.frame();
    frames.frame();  // the scroll area's content measured on its second showing
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->Active &&
            std::string_view(window->Name).find("mode-bar-menus") != std::string_view::npos) {
            return window;
        }
    }
    return nullptr;
}

std::optional<float> menu_scroll_height(AppFrames& frames) {
    const ImGuiWindow* area = menu_scroll_area(frames);
    return area ? std::optional(area->Size.y) : std::nullopt;
}

TEST(ModeBar, MenuButtonOpensThePopupFittingTheFiveMenus) {
    AppFrames frames;
    const ImGuiWindow* area = menu_scroll_area(frames);
    ASSERT_TRUE(area);
    EXPECT_GT(area->Size.y, 40.0f) << "room for the five menus";
    EXPECT_NEAR(area->Size.y, area->ContentSize.y, 1.0f) << "no empty room below Help";
}

TEST(ModeBar, AWindowTooShortStillGivesTheMenusFortyPoints) {
    // 63 points high: the content height less 24 would be 39.
    AppFrames frames{FakeShell(ImVec2(1440, 63))};
    const auto height = menu_scroll_height(frames);
    ASSERT_TRUE(height);
    EXPECT_FLOAT_EQ(*height, 40.0f);
}

}  // namespace
}  // namespace ts::ui
