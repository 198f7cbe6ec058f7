/*
 * Tests ink_area on hand-made pixels and scan_label_areas on a four-page PDF that is opened and
 * rendered. Expected boxes are in page points and include the 1.5 point margin.
 */
#include "engine/label_areas.hpp"

#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;

TEST(InkArea, InkIsDarkEnoughAndOpaqueEnough) {
    struct Case {
        render::Rgba pixel;
        bool ink;
    };
    // The cases sit on both sides of each limit: channel 239 is ink and 240 is not, alpha 17 is
    // and 16 is not. In the second case red alone is below the limit, which is enough.
    const std::vector<Case> cases{
        {{0, 0, 0, 255}, true}, {{239, 255, 255, 255}, true}, {{240, 240, 240, 255}, false},
        {{0, 0, 0, 16}, false}, {{0, 0, 0, 17}, true},        {{255, 255, 255, 255}, false},
    };
    for (const Case& c : cases) {
        // One 4 × 2 picture of a 40 × 20 point page, the pixel at column 1 of row 0.
        std::vector<render::Rgba> pixels(8, render::Rgba{255, 255, 255, 255});
        pixels[1] = c.pixel;
        const auto area = ink_area(pixels, 4, 2, 40, 20);
        ASSERT_EQ(area.has_value(), c.ink) << int(c.pixel.r) << "," << int(c.pixel.a);
        if (!area) continue;
        // Column 1 spans 10 to 20 points, row 0 the top half: 10 to 20.
        EXPECT_EQ(*area, (print::LabelArea{8.5, 8.5, 21.5, 21.5, 0}));
    }
    // No pixels are needed for a 0 by 0 picture, so the length test would let this through; the
    // zero-size test has to stop it.
    EXPECT_FALSE(ink_area({}, 0, 0, 40, 20)) << "an empty picture";
    // Three pixels are given where 4 * 2 = 8 are needed.
    EXPECT_FALSE(ink_area(std::vector<render::Rgba>(3), 4, 2, 40, 20)) << "a picture too short";
}

// The constructor works in sequence: opening the PDF gives the id, the id finds the session, and
// the session gives the snapshot.
struct ScanPages {
    Engine engine;
    DocumentId id = 0;
    RenderSnapshot snapshot;

    ScanPages() {
        // A black box, a blank page, text turned to run upward, a grey box.
        std::vector<render::fixtures::TestPage> pages(4);
        for (auto& page : pages) page.entries = "/MediaBox [0 0 400 400]";
        // Covers x 100 to 200 and y 100 to 150, so the margin makes it 98.5 to 201.5 by 98.5 to
        // 151.5.
        pages[0].content = "0 g 100 100 100 50 re f";
        pages[2].resources = testing::kHelvetica;
        // The text matrix 0 1 -1 0 turns the baseline a quarter turn, so the word runs up the page
        // from (200, 100).
        pages[2].content = "0 g BT /F1 24 Tf 0 1 -1 0 200 100 Tm (upward) Tj ET";
        pages[3].content = "0.5 g 10 10 20 20 re f";
        id = open_in(engine, shared(render::fixtures::make_pdf(pages)));
        snapshot = render_snapshot(*find_session(engine, id));
    }
};

TEST(ScanLabelAreas, InkBoxesTurnsAndPagesLeftOut) {
    ScanPages f;
    const std::vector<std::uint64_t> listed{0, 1, 2};
    const auto areas = scan_label_areas(f.snapshot, listed);
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 4u);
    // 2.5 pixels a point: the box is found within a pixel, 1.5 points out.
    const print::LabelArea& box = (*areas)[0];
    EXPECT_EQ(box.turn, 0);
    // The tolerance is one pixel: 1 / 2.5 = 0.4 points.
    EXPECT_NEAR(box.x0, 98.5, 0.4);
    EXPECT_NEAR(box.y0, 98.5, 0.4);
    EXPECT_NEAR(box.x1, 201.5, 0.4);
    EXPECT_NEAR(box.y1, 151.5, 0.4);
    EXPECT_EQ((*areas)[1], print::LabelArea{}) << "a blank page: turn 2, no box";
    EXPECT_EQ((*areas)[2].turn, 1) << "its text runs upward";
    EXPECT_LT((*areas)[2].x0, (*areas)[2].x1);
    // This page has a grey box that would count as ink, so turn 2 shows that it was left out of
    // the scan.
    EXPECT_EQ((*areas)[3].turn, 2) << "a page not listed is not examined";
}

TEST(ScanLabelAreas, StoppingGivesNothingAndPagesPastTheEndAreSkipped) {
    ScanPages f;
    int asked = 0;
    const std::vector<std::uint64_t> listed{0, 3};
    // The first call raises asked to 1, and 1 < 1 is false, so the scan ends before page 3. Page 0
    // was already scanned, yet its area is not returned.
    EXPECT_FALSE(scan_label_areas(f.snapshot, listed, [&] { return ++asked < 1; }));
    EXPECT_EQ(asked, 1) << "stopped after the first page";
    // The document has pages 0 to 3. Page 9 is passed over without an error, leaving the default
    // areas.
    const std::vector<std::uint64_t> past{9};
    const auto areas = scan_label_areas(f.snapshot, past);
    ASSERT_TRUE(areas);
    for (const print::LabelArea& area : *areas) EXPECT_EQ(area.turn, 2);
}

}  // namespace
}  // namespace ts::engine
