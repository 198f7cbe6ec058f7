/*
 * Runs page content written as PDF text through snap_geometry and compares the segments, end
 * points and midpoints that come back. The snapping questions are then asked of small geometries
 * built by hand, so they do not depend on the extraction. The limits declared in the header are
 * exercised with generated content, and the expected counts follow from their values.
 */
#include "measure/snapping.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "measure/testing/measure_fixtures.hpp"

namespace ts::measure {
namespace {

using testing::document_of;

// The extra byte in /Length is the line break before endstream.
std::string stream(std::string_view content, std::string_view entries = "") {
    return fmt::format("<< /Length {} {} >>\nstream\n{}\nendstream", content.size() + 1, entries,
                       content);
}

// One page whose content is object 4, with forms given as further objects.
SnapGeometry geometry_of(std::string_view content, const std::vector<std::string>& more = {},
                         std::string_view resources = "") {
    // With one page as object 3, the content becomes object 4 and the first entry of `more` object
    // 5, which is the number the tests' resources refer to.
    std::vector<std::string> objects = {stream(content)};
    objects.insert(objects.end(), more.begin(), more.end());
    const cos::Document document = document_of(
        {fmt::format("/MediaBox [0 0 500 500] /Contents 4 0 R /Resources << {} >>", resources)},
        objects);
    auto geometry = snap_geometry(document, 0);
    EXPECT_TRUE(geometry.has_value());
    // EXPECT_TRUE records a failure without stopping, so an empty geometry lets the calling test
    // run on.
    return geometry ? std::move(*geometry) : SnapGeometry{};
}

struct Counts {
    std::size_t segments, endpoints, midpoints;
    friend bool operator==(const Counts&, const Counts&) = default;
};

Counts counts(const SnapGeometry& g) {
    return {g.segments.size(), g.endpoints.size(), g.midpoints.size()};
}

TEST(SnapGeometry, CommitsPaintedPathsWithTheirClosingPieces) {
    // Each straight piece brings two end points and one midpoint. Filling or `s` closes an open
    // subpath and `S` does not: the same two lines give 2 pieces with `S` and 3 with `f`.
    // Operators with operands of the wrong type, pieces of no length and far-off coordinates add
    // nothing.
    const std::pair<std::string, Counts> cases[] = {
        {"10 10 100 50 re f", {4, 8, 4}},
        {"10 10 100 50 re n", {0, 0, 0}},
        {"0 0 m 10 0 l 10 10 l S", {2, 4, 2}},
        {"0 0 m 10 0 l 10 10 l f", {3, 6, 3}},
        {"0 0 m 10 0 l 10 10 l s", {3, 6, 3}},
        {"0 0 m 10 0 l 10 10 l 50 50 m 60 50 l 60 60 l f", {6, 12, 6}},
        {"0 0 m 10 0 l 10 10 l h S", {3, 6, 3}},
        {"10 0 l 0 0 m 5 5 l", {0, 0, 0}},  // no current point, then never painted
        {"0 0 m 10 0 l /x 5 l (s) 3 l S", {1, 2, 1}},
        {"0 0 m 0 0 l 1e10 0 l S", {0, 0, 0}},
        {"2 0 0 2 5 5 cm 0 0 m 10 0 l S", {1, 2, 1}},
        {"0 0 m 30 0 60 0 90 0 c S", {1, 2, 1}},  // a straight curve
        {"q 1 0 0 1 100 0 cm Q 0 0 m 1 0 l S", {1, 2, 1}},
    };
    for (const auto& [content, expected] : cases) {
        EXPECT_EQ(counts(geometry_of(content)), expected) << content;
    }
    const SnapGeometry moved = geometry_of("2 0 0 2 5 5 cm 0 0 m 10 0 l S");
    // The matrix doubles and then moves by 5, so (10, 0) lands on (25, 5).
    EXPECT_EQ(moved.segments[0], (Segment{5, 5, 25, 5}));
    EXPECT_EQ(moved.midpoints[0], (Point{15, 5}));
}

TEST(SnapGeometry, FlattensCurvesUntilTheyLieCloseToTheirChords) {
    // A quarter circle of radius 100.
    const double k = 55.22847498;
    const SnapGeometry g = geometry_of(fmt::format("100 0 m 100 {0} {0} 100 0 100 c S", k));
    ASSERT_GT(g.segments.size(), 4u);
    for (const Segment& s : g.segments) {
        const double r0 = std::hypot(s[0], s[1]);
        const double mid = std::hypot((s[0] + s[2]) / 2, (s[1] + s[3]) / 2);
        EXPECT_NEAR(r0, 100, 0.05);
        EXPECT_GT(mid, 99.7);  // the chord stays within about 0.2 of the arc
    }
    // Flattening adds segments only: the curve keeps its own two ends and a single midpoint, at
    // 100 / sqrt(2) = 70.71 on the arc.
    EXPECT_EQ(g.endpoints, (std::vector<Point>{{100, 0}, {0, 100}}));
    ASSERT_EQ(g.midpoints.size(), 1u);
    EXPECT_NEAR(g.midpoints[0].x, 70.71, 0.01);
}

TEST(SnapGeometry, FormsAreDrawnOncePerLevelAndNeverForever) {
    const std::string self_drawing = stream("0 0 m 10 0 l S /F Do",
                                            "/Type /XObject /Subtype /Form /BBox [0 0 9 9] "
                                            "/Resources << /XObject << /F 5 0 R >> >>");
    // Object 5 names itself as /F. Its line is taken once, and refusing the inner drawing does not
    // count as a limit.
    const SnapGeometry once = geometry_of("/F Do", {self_drawing}, "/XObject << /F 5 0 R >>");
    EXPECT_EQ(counts(once), (Counts{1, 2, 1}));
    EXPECT_FALSE(once.truncated);

    // 33 forms, each drawing the next and a line moved by its matrix.
    std::vector<std::string> forms;
    // Form i is object 5 + i and draws object 6 + i. The chain is longer than kSnapFormDepth, so
    // the walk stops at 31 forms.
    for (int i = 0; i < 33; ++i) {
        forms.push_back(stream(
            "0 0 m 1 0 l S /N Do",
            fmt::format("/Subtype /Form /Matrix [1 0 0 1 0 1] /Resources << /XObject << /N {} 0 "
                        "R >> >>",
                        6 + i)));
    }
    const SnapGeometry deep = geometry_of("/N Do", forms, "/XObject << /N 5 0 R >>");
    EXPECT_TRUE(deep.truncated);
    EXPECT_EQ(deep.segments.size(), 31u);
    // The matrices add up, each moving one unit further, so the 31st form's line lies at y = 31.
    EXPECT_EQ(deep.segments.back()[1], 31);

    // The image's data reads like path operators but must not be interpreted.
    const SnapGeometry image =
        geometry_of("/I Do", {stream("0 0 m 1 0 l S", "/Subtype /Image /Width 1 /Height 1")},
                    "/XObject << /I 5 0 R >>");
    EXPECT_EQ(counts(image), (Counts{0, 0, 0}));
}

TEST(SnapGeometry, KeepsWhatWasCommittedBeforeALimit) {
    std::string content;
    // 14,000 lines would need 42,000 points, more than the 40,000 of kSnapPoints.
    for (int i = 0; i < 14'000; ++i) content += fmt::format("{} 0 m {} 1 l S ", i, i);
    const SnapGeometry g = geometry_of(content);
    EXPECT_TRUE(g.truncated);
    // Each line adds three points: the line pending when committed and
    // pending points pass 39,999 is never painted.
    EXPECT_EQ(g.segments.size(), 13'333u);
    EXPECT_EQ(g.endpoints.size() + g.midpoints.size(), 39'999u);

    std::string one_path = "0 0 m ";
    // A single path of 20,500 pieces passes kSnapSegments before its `S`. The short line ahead of
    // it has its own `S`, so it is already committed and must survive.
    for (int i = 0; i < 20'500; ++i) one_path += fmt::format("{} {} l ", i + 1, i % 2);
    const SnapGeometry before = geometry_of("0 0 m 5 5 l S " + one_path + "S");
    EXPECT_TRUE(before.truncated);
    EXPECT_GE(before.segments.size(), 1u);
    EXPECT_EQ(before.segments.front(), (Segment{0, 0, 5, 5}));

    std::string states;
    // 300 nested saves exceed the 256 of kSnapSavedStates.
    for (int i = 0; i < 300; ++i) states += "q ";
    EXPECT_TRUE(geometry_of(states + "0 0 m 1 1 l S").truncated);
}

TEST(SnapGeometry, CountsStreamsThatFailToDecode) {
    const cos::Document document =
        document_of({"/MediaBox [0 0 9 9] /Contents [4 0 R 5 0 R]"},
                    {stream("0 0 m 5 5 l S"), stream("garbage", "/Filter /NoSuchFilter")});
    const auto g = snap_geometry(document, 0);
    ASSERT_TRUE(g.has_value());
    // The undecodable second stream is counted, while the line from the first is still delivered.
    EXPECT_EQ(g->unreadable_streams, 1u);
    EXPECT_EQ(g->segments.size(), 1u);
    // Pages count from 0, so 1 is past this one-page document.
    EXPECT_EQ(snap_geometry(document, 1).error().text(), "measurement page does not exist");
}

SnapGeometry cross() {
    SnapGeometry g;
    // Two diagonals whose midpoints both fall on their crossing at (5, 5).
    g.segments = {{0, 0, 10, 10}, {0, 10, 10, 0}};
    g.endpoints = {{0, 0}, {10, 10}, {0, 10}, {10, 0}};
    g.midpoints = {{5, 5}, {5, 5}};
    return g;
}

TEST(SnapToGeometry, PrefersEarlierKindsWhenEquallyNear) {
    SnapGeometry g;
    g.endpoints = {{0, 0}};
    g.midpoints = {{2, 0}};
    const auto at = [&](Point p, double t, SnapTargets targets = {}) {
        return *snap_to_geometry(g, p, t, targets);
    };
    // Both points are 1 away and the end point is offered first. At x = 1.1 the midpoint is
    // nearer, 0.9 against 1.1.
    EXPECT_EQ(at({1, 0}, 5).kind, SnapKind::Endpoint);
    EXPECT_EQ(at({1.1, 0}, 5).kind, SnapKind::Midpoint);
    EXPECT_EQ(at({1, 0}, 0.5).kind, SnapKind::None);
    EXPECT_EQ(at({0, 0}, 0).kind, SnapKind::Endpoint);

    const SnapGeometry x = cross();
    // Midpoints are off because the one at (5, 5) would win the tie. The diagonals pass nearer,
    // about 0.14 against 0.2, yet paths are not tried once a crossing is found.
    const SnapHit middle = *snap_to_geometry(x, {5.2, 5}, 1, {false, false, true, true});
    EXPECT_EQ(middle.kind, SnapKind::Intersection);
    EXPECT_NEAR(middle.point.x, 5, 1e-12);

    SnapGeometry line;
    line.segments = {{0, 0, 10, 0}};
    const SnapTargets paths_only{false, false, false, true};
    const SnapHit foot = *snap_to_geometry(line, {4, 3}, 5, paths_only);
    EXPECT_EQ(foot.kind, SnapKind::Path);
    EXPECT_EQ(foot.point, (Point{4, 0}));
    EXPECT_EQ(foot.distance, 3);
    // The foot is clamped to the line's end, about 4.24 away and so within 5.
    EXPECT_EQ(snap_to_geometry(line, {13, 3}, 5, paths_only)->point, (Point{10, 0}));

    EXPECT_EQ(snap_to_geometry(line, {0, 0}, 10000.5, {}).error().text(),
              "snap tolerance must be between 0 and 10000 user units");
    EXPECT_EQ(snap_to_geometry(line, {std::nan(""), 0}, 1, {}).error().text(), kGeometryMessage);
}

TEST(SnapAreaCrowded, MoreThanTheGatheredSegmentsNearThePoint) {
    // Identical segments each count. Exactly 256 is not yet crowded; the 257th tips it.
    std::vector<Segment> segments(256, Segment{0, 0, 10, 0});
    EXPECT_FALSE(snap_area_crowded(segments, {5, 1}, 2));
    segments.push_back({0, 1, 10, 1});
    EXPECT_TRUE(snap_area_crowded(segments, {5, 1}, 2));
    EXPECT_FALSE(snap_area_crowded(segments, {5, 50}, 2));
}

TEST(SnapAngle45, KeepsTheLengthOnTheNearestDiagonal) {
    // The direction is about 21.8 degrees, which rounds down to 0, and the length stays sqrt(116).
    const Point flat = snap_angle_45({0, 0}, {10, 4});
    EXPECT_NEAR(flat.x, 10.770329614269007, 1e-12);
    EXPECT_NEAR(flat.y, 0, 1e-12);
    // About 26.6 degrees rounds up to 45, so both coordinates are sqrt(125) / sqrt(2).
    const Point diagonal = snap_angle_45({0, 0}, {10, 5});
    EXPECT_NEAR(diagonal.x, 7.905694150420948, 1e-9);
    EXPECT_NEAR(diagonal.y, 7.905694150420948, 1e-9);
    EXPECT_NEAR(std::hypot(diagonal.x, diagonal.y), 11.180339887498949, 1e-12);
}

}  // namespace
}  // namespace ts::measure
