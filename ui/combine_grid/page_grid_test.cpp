// The Combine grid in real frames of the program: cards for files and the
// pages of an expanded file, their pictures rendered in the background,
// a page card dragged to a new place, and the page-size changes.
#include "ui/combine_grid/page_grid.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/combine_grid/thumbnail_service.hpp"
#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/keyboard_focus.hpp"

namespace ts::ui {
namespace {

using testing::lettered_pdf;
using testing::shared_text;

const ImGuiWindow* active_window(std::string_view part) {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && std::string_view(window->Name).find(part) != std::string_view::npos)
            return window;
    return nullptr;
}

struct CombineGrid : ::testing::Test {
    AppFrames frames;
    App& app = frames.app;
    bool grid_drawn = false;
    bool table_drawn = false;
    ImVec2 grid_origin;
    float grid_width = 0.0f;
    float grid_top = 0.0f;

    CombineGrid() {
        frames.start();
        app.synchronous_work = true;
        add_combine_files(app.combine, app.documents, app.notice,
                          {{CombineFromFile{}, "a.pdf", std::nullopt,
                            shared_text(lettered_pdf('A', 3)), std::nullopt},
                           {CombineFromFile{}, "b.pdf", std::nullopt,
                            shared_text(lettered_pdf('B', 1)), std::nullopt}},
                          {});
        frame();
    }
    void frame() {
        frames.shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            frame_ui(app, context);
            const ImGuiWindow* grid = active_window("combine-grid");
            grid_drawn = grid != nullptr;
            table_drawn = active_window("combine-files-h") != nullptr;
            if (grid) {
                grid_origin =
                    ImVec2(grid->DC.CursorStartPos.x, grid->DC.CursorStartPos.y + kGridTopSpace);
                grid_width = grid->ContentRegionRect.GetWidth();
                grid_top = grid->Pos.y;
            }
        });
    }
    // The middle of grid cell `index`, as the grid lays cells out.
    ImVec2 cell_centre(std::uint64_t index) const {
        const GridSizes sizes = grid_sizes(app.user_settings.combine_zoom);
        const GridColumns columns = grid_columns_for(grid_width, sizes.cell_width);
        return ImVec2(grid_origin.x + columns.left_offset +
                          (static_cast<float>(index % columns.columns) + 0.5f) * sizes.cell_width,
                      grid_origin.y +
                          (static_cast<float>(index / columns.columns) + 0.5f) * sizes.cell_height);
    }
    // How far below the grid's top card `index` stands now.
    float card_offset(std::uint64_t index) const {
        const GridSizes sizes = grid_sizes(app.user_settings.combine_zoom);
        const GridColumns columns = grid_columns_for(grid_width, sizes.cell_width);
        return grid_origin.y + static_cast<float>(index / columns.columns) * sizes.cell_height -
               grid_top;
    }
    bool frames_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        return true;
    }
    bool pictures_ready() {
        for (const ThumbnailStatus& status :
             combine_first_page_statuses(app.combine, *app.combine_grid))
            if (!std::holds_alternative<thumbnail_status::Ready>(status)) return false;
        return true;
    }
    std::string ranges() const {
        std::string text;
        for (const CombineEntry& entry : app.combine.combine_files)
            text += (text.empty() ? "" : " | ") + entry.name + ":" + entry.page_range;
        return text;
    }
};

TEST_F(CombineGrid, CardsShowRenderedPagesAndExpandIntoPageCards) {
    EXPECT_TRUE(grid_drawn);
    EXPECT_FALSE(table_drawn);
    EXPECT_EQ(app.combine.grid_cell_entries, (std::vector<std::uint64_t>{0, 1}));
    ASSERT_TRUE(frames_until([&] { return pictures_ready(); }));
    // A 300 x 200 page in the 132 x 172 box is drawn 132 points wide.
    const auto first = std::get<thumbnail_status::Ready>(
        combine_first_page_statuses(app.combine, *app.combine_grid)[0]);
    EXPECT_EQ(first.page, 0u);
    EXPECT_NEAR(first.width, 132.0 * display_pixels_per_point(), 1.0);

    apply_combine_action(app.combine, CombineAction{combine_action::SetExpanded{
                                          app.combine.combine_files[0].id, true}});
    frame();
    EXPECT_EQ(app.combine.grid_cell_entries, (std::vector<std::uint64_t>{0, 0, 0, 1}));
    EXPECT_EQ(combine_expanded_positions(app.combine), (std::vector<std::uint64_t>{0}));
    const std::uint64_t key = app.combine.combine_files[0].render_key;
    ASSERT_TRUE(frames_until([&] {
        return std::holds_alternative<thumbnail_status::Ready>(
            thumbnail_status_of(app.combine_grid->thumbnail_store, key, 2));
    }));
}

TEST_F(CombineGrid, APageCardDraggedBeforeTheFirstMovesItsPage) {
    apply_combine_action(app.combine, CombineAction{combine_action::SetExpanded{
                                          app.combine.combine_files[0].id, true}});
    frame();
    frame();
    const ImVec2 from = cell_centre(2);
    const ImVec2 first = cell_centre(0);
    const ImVec2 to(first.x - 40.0f, first.y);
    frames.shell.hold_pointer(from);
    frame();
    for (int step = 1; step <= 8; ++step) {
        const float t = static_cast<float>(step) / 8.0f;
        frames.shell.hold_pointer(
            ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        frame();
    }
    frames.shell.move_pointer(to);
    frame();
    frame();
    EXPECT_EQ(ranges(), "a.pdf:3, 1-2 | b.pdf:");
    EXPECT_EQ(app.combine.undo_steps.size(), 2u);  // the adding, the move
    // The file stays page cards after the move.
    EXPECT_EQ(app.combine.grid_cell_entries, (std::vector<std::uint64_t>{0, 0, 0, 1}));
}

TEST_F(CombineGrid, PageSizeRequestsAreClampedAndIgnoredWhenUnchanged) {
    struct Case {
        float asked;
        float zoom;
    };
    for (const Case& c :
         std::vector<Case>{{5.0f, 2.0f}, {0.1f, 0.6f}, {1.25f, 1.25f}, {NAN, 1.25f}}) {
        app.combine.pending_zoom = c.asked;
        frame();
        EXPECT_FLOAT_EQ(app.user_settings.combine_zoom, c.zoom) << c.asked;
        EXPECT_FALSE(app.combine.pending_zoom) << c.asked;
    }
}

// Assistive technology reads the slider as "Page size" at its percentage
// and the percentage as the button that resets it.
TEST_F(CombineGrid, ThePageSizeControlIsNamedForAssistiveTechnology) {
    for (const float zoom : {1.0f, 1.25f, 0.6f}) {
        app.user_settings.combine_zoom = zoom;
        frame();
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
        const WidgetNode* slider = shown.only(WidgetRole::Slider, "Page size");
        ASSERT_NE(slider, nullptr) << zoom;
        EXPECT_EQ(slider->value, std::to_string(std::lround(zoom * 100.0f))) << zoom;
        const WidgetNode* reset = shown.only(WidgetRole::Button, "Reset page size");
        ASSERT_NE(reset, nullptr) << zoom;
        EXPECT_FALSE(reset->disabled);
    }
}

// The page-size group ends at the toolbar's right-hand edge, on the row of
// the view switch, Smaller to Larger from left to right.
TEST_F(CombineGrid, ThePageSizeControlSitsFlushRightInTheToolbar) {
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
    const ImGuiWindow* view = nullptr;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        const std::string_view name(window->Name);
        const std::size_t at = name.rfind("/combine-view_");
        if (window->Active && at != std::string_view::npos &&
            name.find('/', at + 1) == std::string_view::npos)
            view = window;
    }
    ASSERT_NE(view, nullptr);
    std::vector<WidgetRect> group;
    for (const auto& [role, label] :
         std::vector<std::pair<WidgetRole, const char*>>{{WidgetRole::Button, "Smaller pages"},
                                                         {WidgetRole::Slider, "Page size"},
                                                         {WidgetRole::Button, "Reset page size"},
                                                         {WidgetRole::Button, "Larger pages"}}) {
        const WidgetNode* node = shown.only(role, label);
        ASSERT_NE(node, nullptr) << label;
        group.push_back(node->bounds.value_or(WidgetRect{}));
    }
    EXPECT_NEAR(group.back().x1, view->ContentRegionRect.Max.x, 0.5);
    for (std::size_t i = 1; i < group.size(); ++i) EXPECT_LT(group[i - 1].x1, group[i].x0) << i;
    const WidgetNode* grid_view = shown.only(WidgetRole::Button, "Grid view");
    ASSERT_NE(grid_view, nullptr);
    EXPECT_NEAR(group.back().y0, grid_view->bounds->y0, 0.5) << "one toolbar row";
}

// Page-size steps in quick succession zoom around the card first under
// the pointer, wherever the pointer goes meanwhile; after a pause the
// card under the pointer is the one kept in place.
TEST_F(CombineGrid, WheelStepsInQuickSuccessionKeepOneCardInPlace) {
    app.settings.animation_effects = 2;  // the frame's own wheel handling gives the factor
    add_combine_files(app.combine, app.documents, app.notice,
                      {{CombineFromFile{}, "c.pdf", std::nullopt,
                        shared_text(lettered_pdf('C', 40)), std::nullopt}},
                      {});
    frame();
    apply_combine_action(app.combine, CombineAction{combine_action::SetExpanded{
                                          app.combine.combine_files[2].id, true}});
    frame();
    ImGui::SetScrollY(const_cast<ImGuiWindow*>(active_window("combine-grid")), 500.0f);
    frame();
    frame();
    ASSERT_GT(app.combine.grid_cell_entries.size(), 40u);
    const GridColumns columns =
        grid_columns_for(grid_width, grid_sizes(app.user_settings.combine_zoom).cell_width);
    // A card of the fourth row (the third in view), and one of the row above.
    const std::uint64_t kept = 3 * columns.columns + 1;
    const std::uint64_t later = kept - columns.columns;
    const float kept_offset = card_offset(kept);
    ASSERT_GT(kept_offset, 0.0f);

    frames.shell.set_time_step(0.1);  // each step drawn in two frames, 0.2 s apart
    const auto wheel_step = [&](std::uint64_t under_pointer) {
        frames.shell.add_input_event(ZoomEvent{1.1f});
        frames.shell.move_pointer(cell_centre(under_pointer));
        frame();
        frames.shell.move_pointer(cell_centre(under_pointer));
        frame();
    };
    wheel_step(kept);
    EXPECT_NEAR(card_offset(kept), kept_offset, 1.0f);
    wheel_step(later);
    EXPECT_NEAR(card_offset(kept), kept_offset, 1.0f);
    wheel_step(later);
    EXPECT_NEAR(card_offset(kept), kept_offset, 1.0f);
    EXPECT_NEAR(app.user_settings.combine_zoom, 1.331f, 1e-3f);

    // After a pause of 0.6 s the card under the pointer stays in place.
    frames.shell.set_time_step(0.5);
    frames.shell.move_pointer(cell_centre(later));
    frame();
    const float later_offset = card_offset(later);
    ASSERT_GT(std::fabs(later_offset - kept_offset), 20.0f);
    frames.shell.set_time_step(0.1);
    wheel_step(later);
    EXPECT_NEAR(card_offset(later), later_offset, 1.0f);
}

// The arrows step through the cards, except while the page-size slider
// has the keyboard (as a click on it gives it).
TEST_F(CombineGrid, ArrowsLeaveTheCardsWhileThePageSizeSliderHasTheKeyboard) {
    ASSERT_NE(app.combine_grid->zoom_slider_id, 0u);
    for (const bool slider_focused : {true, false}) {
        apply_combine_action(app.combine, CombineAction{combine_action::SelectFile{{}, 0}});
        frame();
        ImGui::GetCurrentContext()->NavId = slider_focused ? app.combine_grid->zoom_slider_id : 0;
        frames.shell.press_key(ImGuiKey_RightArrow);
        frame();
        EXPECT_EQ(app.combine.selection,
                  std::set<std::uint64_t>{app.combine.combine_files[slider_focused ? 0 : 1].id})
            << slider_focused;
    }
}

// Space on the control the keyboard's ring rests on presses it; only on a
// card does it open the preview.
TEST_F(CombineGrid, SpaceIsTheFocusedControlsUnlessThatIsACard) {
    struct Case {
        WidgetRole role;
        const char* label;
        bool previews;
        const char* list;  // afterwards
    };
    // The first case moves a.pdf down.
    for (const Case& c :
         std::vector<Case>{{WidgetRole::Button, "Move down", false, "b.pdf: | a.pdf:"},
                           {WidgetRole::ListItem, "a.pdf", true, "b.pdf: | a.pdf:"}}) {
        apply_combine_action(app.combine, CombineAction{combine_action::SelectFile{{}, 0}});
        frame();
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
        ImGuiID target = 0;
        for (const auto& [id, node] : shown.tree.nodes)
            if (node.role == c.role && node.label == c.label) target = static_cast<ImGuiID>(id);
        ASSERT_NE(target, 0u) << c.label;
        for (int tab = 0; tab < 100 && !keyboard_focus_on(target); ++tab) {
            frames.shell.press_shortcut(GLFW_KEY_TAB, 0);
            frame();
        }
        ASSERT_TRUE(keyboard_focus_on(target)) << c.label;
        frame();  // the frame the window draws after a key
        frames.shell.press_key(ImGuiKey_Space);
        frames.shell.press_shortcut(GLFW_KEY_SPACE, 0);
        frame();
        frame();
        EXPECT_EQ(app.combine.preview.has_value(), c.previews) << c.label;
        EXPECT_EQ(ranges(), c.list) << c.label;
        app.combine.preview.reset();
        frame();
    }
}

// With the pointer on a card its hover bar shows, except while a prompt of
// the view is open, even one that lies elsewhere.
TEST_F(CombineGrid, TheHoverBarWaitsWhileAPromptIsOpen) {
    for (const bool prompt : {true, false}) {
        if (prompt) open_unlock_prompt(app.combine, {app.combine.combine_files[1].id}, {700, 500});
        frames.shell.move_pointer(cell_centre(0));
        frame();
        frames.shell.move_pointer(cell_centre(0));
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frame(); });
        EXPECT_EQ(shown.named(WidgetRole::Button, "Expand").size(), prompt ? 0u : 1u) << prompt;
        app.combine.unlock_prompt.reset();
    }
}

// The command palette opened over the preview takes the window: the
// preview's modal window goes, its state stays, and it shows again after.
TEST_F(CombineGrid, ThePreviewWaitsUnderTheCommandPalette) {
    const auto shown = [](const char* name) {
        const ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window && window->Active;
    };
    apply_combine_action(
        app.combine, CombineAction{combine_action::PreviewFile{app.combine.combine_files[0].id}});
    frame();
    frame();
    ASSERT_TRUE(shown("combine-preview"));
    app.chrome.palette_open = true;
    frame();
    EXPECT_TRUE(shown("palette"));
    EXPECT_FALSE(shown("combine-preview"));
    EXPECT_EQ(ImGui::GetTopMostPopupModal(), nullptr);
    EXPECT_TRUE(app.combine.preview);
    app.chrome.palette_open = false;
    frame();
    frame();
    EXPECT_TRUE(shown("combine-preview"));
}

// In full screen, Escape first closes the preview; only the next one leaves
// full screen.
TEST_F(CombineGrid, InFullScreenEscapeClosesThePreviewFirst) {
    app.chrome.full_screen = true;
    apply_combine_action(
        app.combine, CombineAction{combine_action::PreviewFile{app.combine.combine_files[0].id}});
    frame();
    frame();
    ASSERT_NE(ImGui::GetTopMostPopupModal(), nullptr);
    // As the window sends it: to the interface's keys and to the shortcuts.
    const auto escape = [&] {
        frames.shell.press_key(ImGuiKey_Escape);
        frames.shell.press_shortcut(GLFW_KEY_ESCAPE, 0);
        frame();
    };
    escape();
    EXPECT_FALSE(app.combine.preview);
    EXPECT_TRUE(app.chrome.full_screen);
    escape();
    EXPECT_FALSE(app.chrome.full_screen);
}

// Ctrl with Plus, =, Minus or 0 steps the page size in grid view.
TEST_F(CombineGrid, CtrlKeysStepThePageSize) {
    struct Case {
        int key;
        int mods;
        float before;
        float after;
    };
    for (const Case& c :
         std::vector<Case>{{GLFW_KEY_EQUAL, GLFW_MOD_CONTROL, 1.0f, 1.25f},
                           {GLFW_KEY_KP_ADD, GLFW_MOD_CONTROL, 1.1f, 1.25f},
                           {GLFW_KEY_KP_ADD, GLFW_MOD_CONTROL, 2.0f, 2.0f},
                           {GLFW_KEY_MINUS, GLFW_MOD_CONTROL, 1.0f, 0.8f},
                           {GLFW_KEY_MINUS, GLFW_MOD_CONTROL, 0.7f, 0.6f},
                           {GLFW_KEY_0, GLFW_MOD_CONTROL, 1.75f, 1.0f},
                           {GLFW_KEY_EQUAL, 0, 1.0f, 1.0f},
                           {GLFW_KEY_EQUAL, GLFW_MOD_CONTROL | GLFW_MOD_ALT, 1.0f, 1.0f}}) {
        app.user_settings.combine_zoom = c.before;
        frame();
        frames.shell.press_shortcut(c.key, c.mods);
        frame();
        EXPECT_FLOAT_EQ(app.user_settings.combine_zoom, c.after) << c.key << " " << c.mods;
    }
}

}  // namespace
}  // namespace ts::ui
