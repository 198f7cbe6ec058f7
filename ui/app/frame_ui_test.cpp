/*
 * Steps the whole app through single frames with AppFrames and checks what each frame left behind:
 * ImGui's windows and vertices, the titles sent, the shell's memory and the log. A test changes
 * App or queues input first and then draws, because a change shows only in a later frame. Most
 * tests call start() before they measure, and some draw extra frames so that input, animation or
 * layout can catch up. The tests cover the title, the bands at the top, the progress boxes with
 * the toast above them, and the palette.
 */
#include "ui/app/frame_ui.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "js/script_channel.hpp"
#include "ui/app/main_area.hpp"
#include "ui/compare_ui/compare_run.hpp"
#include "ui/files/image_pdf_job.hpp"
#include "ui/optimize_ui/optimize_state.hpp"
#include "ui/redact_ui/redact_dialogs_state.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

// ImGui keeps a window's record after the window stops being drawn, so finding the name is not
// enough. Active is set only when the latest frame began the window; without it a closed palette
// would still count as drawn.
bool window_drawn(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window && window->Active;
}

// Corners as {x0, y0, x1, y1}.
std::vector<float> corners(const ImRect& rect) {
    return {rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y};
}

// An unknown name gives an empty rectangle at the origin, and a window no longer drawn gives its
// last place. Assert window_drawn first where that difference matters.
ImRect window_rect(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window ? window->Rect() : ImRect();
}

// The first frame of a new AppFrames draws no window and sends no title, yet it must ask for a
// repaint, or nothing would bring about the second frame, where both appear.
TEST(FrameUi, NothingIsDrawnBeforeTheFontsAreReady) {
    AppFrames frames;
    const auto repaints = frames.shell.context().repaint_requests();
    frames.frame();
    EXPECT_FALSE(window_drawn("tab_strip"));
    EXPECT_TRUE(frames.titles_sent().empty());
    EXPECT_GT(frames.shell.context().repaint_requests(), repaints) << "asks for the next frame";
    frames.frame();
    EXPECT_TRUE(window_drawn("tab_strip"));
    EXPECT_EQ(frames.titles_sent(), std::vector<std::string>{"Tessolan Local"});
}

// The bands stack without gaps in a window of 1440 by 920: the tab strip ends at 38, the mode bar
// at 38 + 48 = 86, and the central area takes the rest. A change to either height constant moves
// these numbers.
TEST(FrameUi, BandsAcrossTheTop) {
    AppFrames frames;
    frames.start();
    const ImRect tab_strip = window_rect("tab_strip");
    const ImRect mode_bar = window_rect("mode_bar");
    const ImRect central = window_rect("central");
    EXPECT_EQ(corners(tab_strip), (std::vector<float>{0, 0, 1440, 38}));
    EXPECT_EQ(corners(mode_bar), (std::vector<float>{0, 38, 1440, 86}));
    EXPECT_EQ(corners(central), (std::vector<float>{0, 86, 1440, 920}));
    EXPECT_FALSE(window_drawn("rail")) << "no document, no rail";
}

TEST(FrameUi, OneTitleCommandPerTabSwitch) {
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.add_document("b.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    frames.frame();
    frames.app.documents.active_tab = 1;
    frames.frame();
    frames.frame();
    frames.app.documents.active_tab = 0;
    frames.frame();
    // An open combine tab that is not selected does not name the window, so this step gives the
    // plain title; only the selection below gives the combine title.
    frames.app.documents.active_tab.reset();
    frames.app.documents.combine_tab_open = true;
    frames.frame();
    frames.app.documents.combine_tab_selected = true;
    frames.frame();
    EXPECT_EQ(frames.titles_sent(),
              (std::vector<std::string>{"a.pdf - Tessolan Local", "b.pdf - Tessolan Local",
                                        "a.pdf - Tessolan Local", "Tessolan Local",
                                        "Combine files - Tessolan Local"}));
}

TEST(FrameUi, TabWhoseDocumentIsGoneGetsThePlainTitle) {
    AppFrames frames;
    // No document was added, so the id 99 finds none although the tab itself is active.
    frames.app.documents.tabs.emplace_back().document_id = 99;
    frames.app.documents.active_tab = 0;
    frames.start();
    EXPECT_EQ(frames.titles_sent(), std::vector<std::string>{"Tessolan Local"});
}

TEST(FrameUi, WebLinksAreDropped) {
    AppFrames frames;
    frames.start();
    // Put straight into the frame's output list, as a widget's link would be, so the frame itself
    // has to empty it.
    frames.shell.context().output_urls().push_back({"https://example.com"});
    frames.frame();
    EXPECT_TRUE(frames.shell.context().output_urls().empty());
}

TEST(FrameUi, FullScreenShowsOnlyTheDocument) {
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.app.documents.active_tab = 0;
    frames.app.chrome.full_screen = true;
    // Full screen hides the palette but leaves this flag set, which is why one frame after full
    // screen ends is enough to show it again.
    frames.app.chrome.palette_open = true;
    frames.start();
    EXPECT_FALSE(window_drawn("tab_strip"));
    EXPECT_FALSE(window_drawn("palette"));
    EXPECT_TRUE(window_drawn("central"));
    frames.app.chrome.full_screen = false;
    frames.frame();
    EXPECT_TRUE(window_drawn("palette")) << "the palette reappears after full screen";
}

TEST(FrameUi, PerFrameTabRecordsAreReset) {
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.start();
    DocumentTab& tab = frames.app.documents.tabs[0];
    // Both values hold for one frame only: whatever was set before a frame is gone once that frame
    // is done.
    tab.thumbnail_demand = {1, 2};
    tab.document_changed = true;
    frames.frame();
    EXPECT_TRUE(tab.thumbnail_demand.empty());
    EXPECT_FALSE(tab.document_changed);
}

// The toast rises above any job's progress box, not only the optimizer's.
TEST(FrameUi, TheToastStaysAboveWhicheverProgressBoxShows) {
    // Declared outside the cases because the second one captures the receiver by reference and
    // moves it into its job, so that case can run only once. Nothing is ever sent, so the search
    // has no findings to end on.
    auto [sender, receiver] = js::make_channel<RedactSearchFindings>();
    struct Case {
        const char* job;
        std::function<void(App&)> start;
    };
    const Case cases[] = {
        {"optimizer",
         [](App& app) { app.progress_notice = ProgressNotice{"Optimizing…", 0.5f, true}; }},
        {"redaction search",
         [&receiver](App& app) {
             auto search = std::make_unique<RunningRedactSearch>(std::move(receiver));
             search->page_count = 4;
             search->progress = std::make_shared<std::atomic<std::uint64_t>>(1);
             app.redact.search = std::move(search);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        // A fresh app for each case, so that one job's box cannot stand in for the other's.
        AppFrames frames;
        frames.start();
        c.start(frames.app);
        set_notice(frames.app.notice, "Document saved");
        for (int i = 0; i < 3; ++i) frames.frame();
        ASSERT_TRUE(window_drawn("progress-notice"));
        ASSERT_TRUE(window_drawn("toast"));
        // 10 points between the boxes (ImGui floors positions).
        EXPECT_NEAR(window_rect("toast").Max.y, window_rect("progress-notice").Min.y - 10.0f,
                    1.0f);
    }
}

// How wide the upper bar of the progress window is filled in `colour`.
float upper_bar_fill(ImU32 colour) {
    // Needs the progress window to exist. The first pass finds the highest vertex of exactly this
    // colour, and the second measures only vertices at most 6 points below it. With the top at
    // 100, a vertex at 106 counts and a second bar at 120 does not.
    const ImGuiWindow* window = ImGui::FindWindowByName("progress-notice");
    float top = INFINITY;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer)
        if (v.col == colour) top = std::min(top, v.pos.y);
    float min_x = INFINITY;
    float max_x = -INFINITY;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
        if (v.col != colour || v.pos.y > top + 6.0f) continue;
        min_x = std::min(min_x, v.pos.x);
        max_x = std::max(max_x, v.pos.x);
    }
    // When no vertex has the colour, the limits stay at plus and minus infinity and the answer is
    // 0.
    return max_x > min_x ? max_x - min_x : 0.0f;
}

// Every job keeps its own bar: a busy box beside the optimizer's does not
// pull the optimizer's fraction towards nothing.
TEST(FrameUi, AProgressBoxSettlesAtItsOwnFractionBesideAnother) {
    AppFrames frames;
    frames.start();
    ImGuiContext* context = ImGui::GetCurrentContext();
    // With no animation time the bar would jump straight to its value, and the test would pass
    // without trying the animation.
    ASSERT_GT(toolkit_style(context).animation_time, 0.0f) << "motion on";
    App& app = frames.app;
    app.progress_notice = ProgressNotice{"Optimizing…", 0.2f, false};
    ImagePdfJob images;
    images.name = "images.pdf";
    // Only the shared state exists and no worker fills it, so this job stays busy with no fraction
    // of its own.
    images.run.shared = std::make_shared<ToolRunShared<std::monostate, ImagePdfOutcome>>();
    app.transfers.image_pdf_jobs.push_back(std::move(images));
    // Draws the bar at 0.2 first, so that the step to 0.6 has a starting point to move from.
    frames.frame();
    app.progress_notice->fraction = 0.6f;
    frames.shell.set_time_step(0.05);
    for (int i = 0; i < 10; ++i) frames.frame();  // twice the bar's animation time
    // 60% of the 340-point bar; anti-aliasing insets the opaque part by half
    // a point each side.
    EXPECT_NEAR(upper_bar_fill(to_imgui(theme_palette(context).accent)), 204.0f, 1.5f);
}

// Two cancellable jobs: the Cancel of the lower box stops that job only.
TEST(FrameUi, ACancelInAProgressBoxStopsOnlyItsJob) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    app.optimize.run = OptimizeRun{
        ToolRun<OptimizeProgress, engine::OptimizationOutcome>(std::make_shared<OptimizeShared>()),
        0, OptimizeKind::Reduce};
    CompareJob comparison;
    comparison.run.shared = std::make_shared<ToolRunShared<CompareProgress, CompareOutcome>>();
    app.compare.job = std::move(comparison);
    for (int i = 0; i < 3; ++i) frames.frame();
    // The test never sets this notice; the frames make it from the running optimizer.
    ASSERT_TRUE(app.progress_notice && app.progress_notice->cancellable);
    ASSERT_TRUE(window_drawn("progress-notice"));
    // The comparison's box comes last, its Cancel at the right end of the
    // last row (inside the window's margins of 16 and 12 points).
    const ImRect box = window_rect("progress-notice");
    // Six points further in than the margins, to land on the button and not on its corner. A box
    // ending at (800, 900) gives (778, 882).
    const ImVec2 cancel(box.Max.x - 16.0f - 6.0f, box.Max.y - 12.0f - 6.0f);
    // The pointer rests there for one frame, so the button is already hovered when the click
    // comes.
    frames.shell.move_pointer(cancel);
    frames.frame();
    frames.shell.click(cancel);
    frames.frame();
    frames.frame();
    ASSERT_TRUE(app.compare.job);
    // Cancelling only raises a flag for the worker; the job itself stays in the app, as the
    // assertion before this one requires.
    EXPECT_TRUE(app.compare.job->run.shared->control.cancel_requested);
    ASSERT_TRUE(app.optimize.run);
    EXPECT_FALSE(app.optimize.run->worker.shared->control.cancel_requested);
}

TEST(Palette, EscapeClosesAndReopeningShowsTheSameQueryAndRow) {
    AppFrames frames;
    frames.start();
    frames.app.chrome.palette_open = true;
    // The spaces and the capital are deliberate: the remembered query is trimmed and in lower
    // case, while the text in the field stays as typed, even after closing.
    frames.app.chrome.palette_query = "  Rot ";
    frames.frame();
    EXPECT_TRUE(window_drawn("palette"));
    const auto& memory = frames.shell.context().memory();
    EXPECT_EQ(std::get<std::string>(memory.at("palette_selected_query")), "rot");
    EXPECT_EQ(std::get<std::uint64_t>(memory.at("palette_selected")), 0u);
    frames.shell.press_key(ImGuiKey_DownArrow);
    frames.frame();
    ASSERT_EQ(std::get<std::uint64_t>(memory.at("palette_selected")), 1u);
    frames.shell.press_key(ImGuiKey_Escape);
    frames.frame();
    EXPECT_FALSE(frames.app.chrome.palette_open);
    EXPECT_FALSE(window_drawn("palette"));
    // Escape keeps the query, unlike a click outside, which empties it.
    EXPECT_EQ(frames.app.chrome.palette_query, "  Rot ");
    frames.app.chrome.palette_open = true;
    frames.frame();
    EXPECT_TRUE(window_drawn("palette"));
    EXPECT_EQ(frames.app.chrome.palette_query, "  Rot ");
    EXPECT_EQ(std::get<std::uint64_t>(memory.at("palette_selected")), 1u);
}

// The middle of the 1440-point window is 720, and 96 is 10 points below the mode bar's end at 86.
TEST(Palette, PlacedAtTopCentre) {
    AppFrames frames;
    frames.start();
    frames.app.chrome.palette_open = true;
    frames.frame();
    frames.frame();
    const ImRect rect = window_rect("palette");
    EXPECT_FLOAT_EQ((rect.Min.x + rect.Max.x) / 2, 720.0f);
    EXPECT_FLOAT_EQ(rect.Min.y, 96.0f);
}

TEST(Palette, ClickOnTheBorderKeepsItAndOnePointOutsideClosesIt) {
    AppFrames frames;
    frames.start();
    frames.app.chrome.palette_open = true;
    frames.app.chrome.palette_query = "x";
    frames.frame();
    // The frame before stored this rectangle, and the click-outside test works from it. Its far
    // corner still counts as inside; one point to the right does not.
    const ViewportRect rect =
        std::get<ViewportRect>(frames.shell.context().memory().at("palette_rect"));
    frames.shell.click(rect.max);
    frames.frame();
    EXPECT_TRUE(frames.app.chrome.palette_open);
    frames.frame();
    frames.shell.click(ImVec2(rect.max.x + 1, rect.max.y));
    frames.frame();
    EXPECT_FALSE(frames.app.chrome.palette_open);
    EXPECT_EQ(frames.app.chrome.palette_query, "");
}

TEST(Palette, WithoutAStoredRectangleThereIsNoClickOutsideTest) {
    AppFrames frames;
    frames.start();
    frames.app.chrome.palette_open = true;
    // This click comes before the palette was ever drawn, so there is no stored rectangle to
    // compare it with.
    frames.shell.click(ImVec2(5, 900));
    frames.frame();
    EXPECT_TRUE(frames.app.chrome.palette_open) << "the first showing has no rectangle yet";
    frames.frame();
    // ImGui uses this position to say that the pointer is nowhere. Taken as a real point it would
    // lie outside the rectangle and close the palette.
    frames.shell.click(ImVec2(-FLT_MAX, -FLT_MAX));
    frames.frame();
    EXPECT_TRUE(frames.app.chrome.palette_open)
        << "no known pointer position, no click-outside test";
}

// The log sink is a free function with no state of its own, so the lines go to a global. The
// prefix test keeps other debug messages from upsetting the counts.
std::vector<std::string> g_palette_lines;
void record_palette_line(const base::LogRecord& record) {
    if (record.message.starts_with("palette rows")) g_palette_lines.emplace_back(record.message);
}

// Starts with an empty list and lets debug messages through. The destructor puts back no sink and
// the warn level, even when a failed ASSERT leaves the test early.
struct PaletteLinesRecorded {
    PaletteLinesRecorded() {
        g_palette_lines.clear();
        base::set_log_sink(record_palette_line, base::LogLevel::debug);
    }
    ~PaletteLinesRecorded() { base::set_log_sink(nullptr, base::LogLevel::warn); }
};

TEST(Palette, RowsAreLoggedWhenTheyChangeAndWhenItOpensAgain) {
    // Declared before the frames so that it is destroyed after them.
    PaletteLinesRecorded recorded;
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.app.documents.active_tab = 0;
    frames.start();
    frames.app.chrome.palette_open = true;
    frames.app.chrome.palette_query = "rot";
    frames.frame();
    frames.frame();
    ASSERT_EQ(g_palette_lines.size(), 1u) << "once, not every frame";
    EXPECT_TRUE(
        g_palette_lines[0].starts_with("palette rows for \"rot\": Rotate pages clockwise | "))
        << g_palette_lines[0];

    frames.app.chrome.palette_query = "zzqqxx";
    frames.frame();
    ASSERT_EQ(g_palette_lines.size(), 2u);
    EXPECT_EQ(g_palette_lines[1], "palette rows for \"zzqqxx\": none");

    frames.app.chrome.palette_open = false;
    // A frame must be drawn with the palette closed, or the reopening would go unnoticed and the
    // unchanged rows would not be logged a third time.
    frames.frame();
    frames.app.chrome.palette_open = true;
    frames.frame();
    EXPECT_EQ(g_palette_lines.size(), 3u) << "opened again with the same rows";
}

}  // namespace
}  // namespace ts::ui
