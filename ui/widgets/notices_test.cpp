/*
 * Checks the size and colour helpers by value, then drives the toast and the progress notice
 * through headless ImGui frames of chosen length. The drawing cases share the Frames fixture,
 * whose repaint callback collects the delays the widgets ask for. Results are read back from where
 * the widgets leave them: window rectangles, coloured vertices of the draw list, the toolkit's
 * memory and the recorded widget tree. Where a position or bar width is measured, several frames
 * run first so that layout can settle. The cancel request is tested last, on its state alone,
 * without drawing.
 */
#include "ui/widgets/notices.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "ui/theme/apply_theme.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

TEST(Notices, Sizes) {
    // The widths fit the window width less 64, held to 1..560 for the toast and 160..340 for the
    // progress content: 300 gives 236 for both, while 150 gives 86, which the progress content
    // raises to 160.
    EXPECT_EQ(toast_text_width(1000), 560);
    EXPECT_EQ(progress_content_width(1000), 340);
    EXPECT_EQ(toast_text_width(300), 236);
    EXPECT_EQ(progress_content_width(300), 236);
    EXPECT_EQ(toast_text_width(150), 86);
    EXPECT_EQ(progress_content_width(150), 160);
    EXPECT_EQ(toast_text_width(10), 1);
    // 28 points from the window's bottom, and with a progress notice its height and 10 more: 28 +
    // 70 + 10 = 108.
    EXPECT_EQ(toast_gap(70), 108);
    EXPECT_EQ(toast_gap(0), 28);
    EXPECT_EQ(progress_fraction(1.7f), 1.0f);
    EXPECT_EQ(progress_fraction(-0.2f), 0.0f);
    // NaN needs a case of its own because it compares false with both limits, so a plain clamp
    // would let it through. Infinity goes to 0, not to the upper limit.
    EXPECT_EQ(progress_fraction(std::nanf("")), 0.0f);
    EXPECT_EQ(progress_fraction(INFINITY), 0.0f);
    EXPECT_EQ(progress_fraction(0.42f), 0.42f);
}

// The dark theme gets a light box with dark text, the light theme a dark box with white text.
TEST(Notices, BoxColoursInvertTheTheme) {
    EXPECT_EQ(notice_box_color(dark_palette()), (Color32{236, 236, 239, 255}));
    EXPECT_EQ(notice_text_color(dark_palette()), (Color32{34, 34, 38, 255}));
    EXPECT_EQ(notice_box_color(light_palette()), (Color32{42, 42, 47, 255}));
    EXPECT_EQ(notice_text_color(light_palette()), (Color32{255, 255, 255, 255}));
}

// The repaint callback captures `this`, so a copied or moved Frames would still write into the
// first one's list. Tests keep it as a local and hand it on by reference.
struct Frames {
    testing::HeadlessImGui imgui{install_fonts(0)};
    std::vector<double> repaints;
    RepaintAfter repaint = [this](double s) { repaints.push_back(s); };
};

TEST(Notices, ToastShownForItsTimeFromTheFirstDrawnFrame) {
    Frames f;
    NoticeState state;
    // Idle time before the notice is set does not count.
    f.imgui.frame([] {}, 5.0f);
    set_notice(state, "Saved");
    const auto toast_frame = [&](float seconds) {
        f.imgui.frame([&] { notice_toast(state, false, f.repaint); }, seconds);
    };
    toast_frame(0.1f);
    ASSERT_TRUE(state.notice);
    // The idle frame has already moved the clock by 5 s, so a start time taken from the clock is
    // above 0.
    EXPECT_GT(state.notice_shown_at, 0.0);
    EXPECT_EQ(f.repaints.back(), 0.1);
    // Stops short of the 3.5 s limit, and the 0.2 s frame below goes past it to 3.6 s, so rounding
    // in the summed frame times cannot decide the result.
    for (int i = 0; i < 34; ++i) toast_frame(0.1f);  // 3.4 s after the first frame
    EXPECT_TRUE(state.notice);
    toast_frame(0.2f);
    EXPECT_FALSE(state.notice);

    // A replacing notice gets its full time again.
    set_notice(state, "First");
    toast_frame(0.1f);
    for (int i = 0; i < 20; ++i) toast_frame(0.1f);
    set_notice(state, "Second");
    // "First" was 2.0 s old when replaced. With its start time kept, the notice would now be 5.0 s
    // old and gone, so finding "Second" proves the clock began anew.
    for (int i = 0; i < 30; ++i) toast_frame(0.1f);
    EXPECT_EQ(state.notice, "Second");
    toast_frame(0.6f);
    EXPECT_FALSE(state.notice);
}

// Puts a height into the memory slot that the progress notice fills when drawn, so the toast's
// position can be tested without drawing that notice.
float toast_bottom_gap(Frames& f, bool progress_shown, float stored_height) {
    NoticeState state;
    set_notice(state, "Document saved");
    memory_insert(f.imgui.context(), memory_id("progress-notice-height"), stored_height);
    // ImGui learns the size of a window's content by drawing it, and can place the window by that
    // size from the next frame on.
    for (int i = 0; i < 3; ++i)
        f.imgui.frame([&] { notice_toast(state, progress_shown, f.repaint); });
    const ImGuiWindow* toast = ImGui::FindWindowByName("toast");
    return ImGui::GetIO().DisplaySize.y - (toast->Pos.y + toast->Size.y);
}

TEST(Notices, ToastSitsAboveTheProgressNotice) {
    Frames f;
    EXPECT_FLOAT_EQ(toast_bottom_gap(f, true, 70.0f), 108.0f);
    // The height of 70 is still stored, but must not count while no progress notice is shown.
    EXPECT_FLOAT_EQ(toast_bottom_gap(f, false, 70.0f), 28.0f);
    const ImGuiWindow* toast = ImGui::FindWindowByName("toast");
    EXPECT_NEAR(toast->Pos.x + toast->Size.x / 2, 500.0f, 1.0f);  // ImGui floors positions
}

// Whether the progress notice's draw list holds the accent fill, and how
// wide it is.
float accent_fill_width() {
    const ImGuiWindow* window = ImGui::FindWindowByName("progress-notice");
    const ImU32 accent = to_imgui(light_palette().accent);
    // The limits start crossed over, so when no vertex matches, max_x stays below min_x and the
    // result is 0.
    float min_x = INFINITY;
    float max_x = -INFINITY;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
        // The colour is compared without its alpha, then the top byte, the alpha, must be above
        // 200. This leaves out the transparent outer vertices that anti-aliasing adds, which would
        // widen the result.
        if ((v.col | IM_COL32_A_MASK) == (accent | IM_COL32_A_MASK) && (v.col >> 24) > 200) {
            min_x = std::min(min_x, v.pos.x);
            max_x = std::max(max_x, v.pos.x);
        }
    }
    return max_x > min_x ? max_x - min_x : 0.0f;
}

TEST(Notices, ProgressFractionsWithoutMotion) {
    Frames f;
    apply_theme(f.imgui.context(), false);
    // With no animation time the bar stands at its fraction at once, so widths can be compared
    // directly: 0.5 of 340 is 170, and 1.7 is limited to 1 and gives 340.
    toolkit_style(f.imgui.context()).animation_time = 0.0f;
    const std::pair<float, float> cases[] = {
        {1.7f, 340.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {0.5f, 170.0f}};
    for (const auto& [fraction, width] : cases) {
        const std::optional<ProgressNotice> notice =
            ProgressNotice{"Optimizing\u2026", fraction, false};
        for (int i = 0; i < 3; ++i) {
            f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); });
        }
        // Anti-aliasing insets the opaque part by half a point each side.
        EXPECT_NEAR(accent_fill_width(), width, 1.5f) << fraction;
    }
    // Frames are requested even with motion switched off, as the work's progress still has to
    // reach the screen.
    EXPECT_EQ(f.repaints.back(), 0.033);
    // The slot that toast_bottom_gap fills by hand is written here by the notice itself. Both
    // sides must use the same key, or the toast would cover the notice.
    const float* height = memory_get<float>(f.imgui.context(), memory_id("progress-notice-height"));
    ASSERT_NE(height, nullptr);
    EXPECT_GT(*height, 24.0f);
}

TEST(Notices, ProgressAnimatesTowardsTheFraction) {
    Frames f;
    apply_theme(f.imgui.context(), false);
    std::optional<ProgressNotice> notice = ProgressNotice{"Printing\u2026", 0.0f, true};
    for (int i = 0; i < 3; ++i)
        f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); });
    notice->fraction = 1.0f;
    // The bar first sees the new target in this frame. The 0.1 s frame then catches it on its way,
    // and 0.3 s more brings it to the end.
    f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); });
    f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); }, 0.1f);
    const float partway = accent_fill_width();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 300.0f);
    f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); }, 0.3f);
    EXPECT_NEAR(accent_fill_width(), 340.0f, 1.5f);
}

// The left end and the width of what the progress box draws in exactly
// the colour.
std::pair<float, float> colour_span(ImU32 colour) {
    const ImGuiWindow* window = ImGui::FindWindowByName("progress-notice");
    float min_x = INFINITY;
    float max_x = -INFINITY;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
        // Compares the alpha too, unlike accent_fill_width, so a dimmed accent counts as another
        // colour.
        if (v.col != colour) continue;
        min_x = std::min(min_x, v.pos.x);
        max_x = std::max(max_x, v.pos.x);
    }
    return max_x > min_x ? std::pair(min_x, max_x - min_x) : std::pair(0.0f, 0.0f);
}

// The vertices of the progress box drawn in the percentage's colour.
int percentage_vertices() {
    const ImGuiWindow* window = ImGui::FindWindowByName("progress-notice");
    // Must be the same shade the notice uses for its percentage, text colour times 0.7, or the
    // count is 0 whatever is drawn.
    const ImU32 shade = to_imgui(scale(notice_text_color(light_palette()), 0.7f));
    int count = 0;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) count += v.col == shade ? 1 : 0;
    return count;
}

TEST(Notices, WithoutAFractionASegmentMovesAndNoPercentageShows) {
    Frames f;
    apply_theme(f.imgui.context(), false);
    std::optional<ProgressNotice> notice = ProgressNotice{"Rotating\u2026", 0.0f, true, true};
    const auto frame = [&](float seconds) {
        f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); }, seconds);
    };
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(percentage_vertices(), 0) << "no percentage";
    const ImU32 accent = to_imgui(light_palette().accent);
    const auto [left, width] = colour_span(accent);
    EXPECT_NEAR(width, 340.0f / 3, 1.5f) << "a third of the track";
    // Long enough for the segment to travel clearly, while its width has to stay at 340 / 3, about
    // 113 points.
    frame(0.5f);
    const auto [later, later_width] = colour_span(accent);
    EXPECT_GT(std::abs(later - left), 20.0f) << "the segment moves with time";
    EXPECT_NEAR(later_width, width, 1.5f);
    EXPECT_EQ(f.repaints.back(), 0.033) << "the box keeps the frames coming";

    // A known fraction shows its percentage.
    notice->indeterminate = false;
    notice->fraction = 0.5f;
    frame(0.1f);
    // Also backs up the count of 0 above: it shows that the shade being looked for is the one
    // drawn.
    EXPECT_GT(percentage_vertices(), 0);

    // Without motion the whole track shows half lit and stays.
    notice->indeterminate = true;
    toolkit_style(f.imgui.context()).animation_time = 0.0f;
    frame(0.1f);
    // The half-lit track is drawn in a scaled accent, so nothing may be left in the full one.
    EXPECT_EQ(colour_span(accent).second, 0.0f);
    EXPECT_NEAR(colour_span(to_imgui(scale(light_palette().accent, 0.5f))).second, 340.0f, 1.5f);
}

// Assistive technology reads the bar as a progress indicator named by the
// notice, with the percentage it heads for, and none while the work's
// share is unknown.
TEST(Notices, TheBarTellsTheWidgetTreeHowFarTheWorkIs) {
    Frames f;
    apply_theme(f.imgui.context(), false);
    const struct {
        ProgressNotice notice;
        std::optional<std::string> value;
    } cases[] = {
        {{"Optimizing\u2026", 0.42f, false}, "42"},
        {{"Optimizing\u2026", 1.7f, false}, "100"},
        {{"Rotating\u2026", 0.0f, true, true}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<ProgressNotice> notice = c.notice;
        // Recording surrounds a single frame, so the tree holds the nodes of this case's notice
        // and none from the case before.
        start_widget_recording(f.imgui.context());
        f.imgui.frame([&] { progress_notice_bar("job", notice, nullptr, f.repaint); });
        const WidgetTree tree = take_widget_tree(f.imgui.context());
        stop_widget_recording(f.imgui.context());
        const WidgetNode* bar = nullptr;
        for (const auto& [id, node] : tree.nodes)
            if (node.role == WidgetRole::ProgressIndicator) bar = &node;
        ASSERT_NE(bar, nullptr) << c.notice.message;
        EXPECT_EQ(bar->label, c.notice.message);
        // The cases share one job, so the drawn bar has just set out from 42 % when 1.7 is asked
        // for. "100" after one frame shows that the value is the limited target, not the animated
        // position.
        EXPECT_EQ(bar->value, c.value) << c.notice.message;
        EXPECT_FALSE(bar->clickable);
    }
}

TEST(Notices, CancelRequest) {
    request_optimization_cancel(nullptr);  // no worker: nothing happens
    OptimizationCancel worker;
    request_optimization_cancel(&worker);
    EXPECT_TRUE(worker.cancel_requested);
    // The same call as above, but the unusable mark takes precedence and the request is dropped.
    OptimizationCancel broken;
    broken.unusable = true;
    request_optimization_cancel(&broken);
    EXPECT_FALSE(broken.cancel_requested);
}

}  // namespace
}  // namespace ts::ui
