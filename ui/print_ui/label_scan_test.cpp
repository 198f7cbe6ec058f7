/*
 * Checks how the page list is tidied and how a scan runs from frame to frame. The scans draw a
 * small real PDF on a worker, so the frames are repeated until the result is taken in. One set of
 * label records goes through several page lists in turn, which shows when a scan is kept, replaced
 * or skipped.
 */
#include "ui/print_ui/label_scan.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include "engine/testing/session_fixtures.hpp"

namespace ts::ui {
namespace {

TEST(LabelScanPages, SortedWithoutRepeatsAndAtMostFifty) {
    EXPECT_EQ(label_scan_pages({5, 1, 5, 0}), (std::vector<std::uint64_t>{0, 1, 5}));
    std::vector<std::uint64_t> many(80);
    // Filled from the back, the list falls from 79 to 0; cutting it unsorted would keep 79 to 30.
    std::iota(many.rbegin(), many.rend(), 0);
    const std::vector<std::uint64_t> kept = label_scan_pages(many);
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), 49u);
}

// An open document of three pages, of which page index 1 alone carries a mark: a black rectangle
// 100 wide and 50 high.
struct LabelFrames {
    engine::Engine engine;
    engine::DocumentId id = 0;
    LabelAreas labels;

    LabelFrames() {
        std::vector<render::fixtures::TestPage> pages(3);
        for (auto& page : pages) page.entries = "/MediaBox [0 0 400 400]";
        pages[1].content = "0 g 100 100 100 50 re f";
        id = engine::testing::open_in(engine,
                                      engine::testing::shared(render::fixtures::make_pdf(pages)));
    }
    // Frames until the scan started by the first one is taken in.
    void frames(const std::vector<std::uint64_t>& printed) {
        // The limit turns a scan that does not end into a failed assertion instead of a hang.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        drive_label_scan(labels, *engine::find_session(engine, id), printed, {});
        while (labels.scan && std::chrono::steady_clock::now() < give_up)
            drive_label_scan(labels, *engine::find_session(engine, id), printed, {});
        ASSERT_FALSE(labels.scan);
    }
};

TEST(DriveLabelScan, FindsTheAreasOnAWorkerOncePerPageList) {
    LabelFrames f;
    drive_label_scan(f.labels, *engine::find_session(f.engine, f.id), {1, 2}, {});
    ASSERT_TRUE(f.labels.scan) << "the pages are drawn on a worker";
    EXPECT_TRUE(f.labels.areas.empty()) << "nothing before it is done";
    // Tidied, this list is {1, 2} again, so the scan under way is kept.
    f.frames({2, 1, 1});
    // Two pages were examined, but areas are found by page index, so index 2 needs three entries.
    ASSERT_EQ(f.labels.areas.size(), 3u);
    EXPECT_EQ(f.labels.areas[1].turn, 0);
    EXPECT_NEAR(f.labels.areas[1].x0, 98.5, 0.4);
    EXPECT_EQ(f.labels.areas[2].turn, 2) << "a blank page";
    EXPECT_EQ(f.labels.pages, (std::vector<std::uint64_t>{1, 2}));

    // The same pages in another order find nothing new; others do.
    drive_label_scan(f.labels, *engine::find_session(f.engine, f.id), {2, 1}, {});
    EXPECT_FALSE(f.labels.scan);
    drive_label_scan(f.labels, *engine::find_session(f.engine, f.id), {0}, {});
    EXPECT_TRUE(f.labels.scan);
    f.frames({0});
    EXPECT_EQ(f.labels.areas[1].turn, 2) << "page 2 was not examined this time";

    // No pages to print: no areas and no worker.
    drive_label_scan(f.labels, *engine::find_session(f.engine, f.id), {}, {});
    EXPECT_FALSE(f.labels.scan);
    EXPECT_TRUE(f.labels.areas.empty());
}

}  // namespace
}  // namespace ts::ui
