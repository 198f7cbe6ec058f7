// The Combine grid in real frames of the program: cards for files and the
// pages of an expanded file, their pictures rendered in the background,
// a page card dragged to a new place, and the page-size changes.
#include "ui/combine_grid/page_grid.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/combine_grid/thumbnail_service.hpp"
#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/testing/combine_pdfs.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/icons.hpp"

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

    CombineGrid() {
        frames.start();
        app.synchronous_work = true;
        add_combine_files(app.combine, app.documents, app.notice,
                          {{CombineFromFile{}, "a.pdf", std::nullopt,
                            shared_text(lettered_pdf('A', 3)), std::nullopt},
                           {CombineFromFile{}, "b.pdf", std::nullopt,
                            shared_text(lettered_pdf('B', 1)), std::nullopt}});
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

}  // namespace
}  // namespace ts::ui
