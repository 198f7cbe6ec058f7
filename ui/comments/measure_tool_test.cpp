/*
 * Checks how finish_measurement ends a calibration, a distance, a perimeter or an area. Each test
 * builds a CommentApp, takes the measure state from the first tab's record, fills in the vertices
 * by hand as clicks would, and calls finish_measurement with an empty pending edit. The outcome is
 * then read from two places: the edit, which is filled only when a measurement was made, and the
 * state, which is cleared on success but keeps its vertices when a measurement is refused.
 */
#include "ui/comments/measure_tool.hpp"

#include <gtest/gtest.h>

#include "measure/measure_page.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/testing/comment_app.hpp"

namespace ts::ui {
namespace {

using testing::CommentApp;

// One inch for 72 page points, taken at the origin of page 0; value() throws if no scale comes
// back, which stops the test there.
measure::MeasureScale inch_scale(const engine::Session& session) {
    return measure::scale_at_point(*session.document, 0, {0, 0}, 1.0 / 72, "in").value();
}

// Both points have y 20, so the distance is 110 - 10 = 100 page points. Calibration changes only
// the tool's state, which is why the edit count is compared as well as the pending edit.
TEST(Calibration, SetsThePageDistanceToThePointsDistanceAndLeavesTheDocument) {
    CommentApp f;
    MeasureToolState& state = tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
    std::optional<engine::DocumentEdit> pending;
    const std::uint64_t edits = f.session().edit_count;
    state.vertices = {{10, 20}, {110, 20}};
    state.points_page = 0;
    finish_measurement(state, pending, f.session(), 0, MeasureKind::Calibrate, "Ann");
    EXPECT_DOUBLE_EQ(state.page_distance, 100);
    EXPECT_FALSE(pending);
    EXPECT_EQ(f.session().edit_count, edits);
    EXPECT_TRUE(state.vertices.empty()) << "the state is reset";
    EXPECT_FALSE(state.points_page);
}

TEST(Calibration, TwoClicksOnOnePointKeepThePageDistanceAndSaySo) {
    CommentApp f;
    MeasureToolState& state = tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
    std::optional<engine::DocumentEdit> pending;
    // 36 differs from the default of 72, so a page distance put back to its default would be
    // noticed.
    state.page_distance = 36;
    // The second pair is about 1e-10 apart: not equal, yet below kMinPageDistance (1e-6), so a
    // plain test for equal points would let it through.
    for (const auto& points : {std::vector<measure::Point>{{50, 50}, {50, 50}},
                               std::vector<measure::Point>{{50, 50}, {50, 50.0000000001}}}) {
        state.vertices = points;
        state.message.reset();
        finish_measurement(state, pending, f.session(), 0, MeasureKind::Calibrate, "Ann");
        EXPECT_DOUBLE_EQ(state.page_distance, 36);
        EXPECT_EQ(state.message, std::string(kCalibrationTooShort));
        EXPECT_TRUE(state.vertices.empty());
    }
    state.vertices = {{50, 50}};
    state.message.reset();
    finish_measurement(state, pending, f.session(), 0, MeasureKind::Calibrate, "Ann");
    EXPECT_DOUBLE_EQ(state.page_distance, 36) << "one vertex is no calibration";
    EXPECT_FALSE(pending);
}

TEST(FinishMeasurement, NeedsTwoPointsForLinesAndThreeForAreas) {
    const struct {
        MeasureKind kind;
        std::size_t held;
        std::optional<std::string> message;  // none: the measurement is made
    } cases[] = {
        {MeasureKind::Distance, 1, "This measurement needs at least 2 points."},
        {MeasureKind::Distance, 2, std::nullopt},
        {MeasureKind::Perimeter, 1, "This measurement needs at least 2 points."},
        {MeasureKind::Perimeter, 2, std::nullopt},
        {MeasureKind::Area, 2, "This measurement needs at least 3 points."},
        {MeasureKind::Area, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        CommentApp f;
        MeasureToolState& state = tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
        std::optional<engine::DocumentEdit> pending;
        const std::vector<measure::Point> corners = {{10, 10}, {82, 10}, {82, 82}};
        // Takes the first c.held corners. The sides from one corner to the next are 72 points
        // long, one inch under inch_scale, and all three corners make a triangle with a real area.
        state.vertices.assign(corners.begin(), corners.begin() + static_cast<long>(c.held));
        state.scale = inch_scale(f.session());
        state.label = "hall";
        finish_measurement(state, pending, f.session(), 0, c.kind, "Ann");
        if (c.message) {
            EXPECT_EQ(state.message, c.message);
            EXPECT_FALSE(pending);
            EXPECT_EQ(state.vertices.size(), c.held) << "the user can go on clicking";
            continue;
        }
        ASSERT_TRUE(pending);
        const auto* edit = pending->as<engine::edits::AddMeasurement>();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->kind, static_cast<std::uint8_t>(c.kind));
        EXPECT_EQ(edit->points.size(), c.held);
        EXPECT_EQ(edit->style.colour, kMeasureColour);
        EXPECT_EQ(edit->author, "Ann");
        EXPECT_EQ(edit->label, "hall");
        EXPECT_EQ(edit->scale.distance_unit, "in");
        EXPECT_TRUE(state.vertices.empty());
        EXPECT_EQ(state.label, "hall") << "the label stays for the next measurement";
    }
}

TEST(FinishMeasurement, WithoutAScaleNothingHappens) {
    CommentApp f;
    MeasureToolState& state = tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
    std::optional<engine::DocumentEdit> pending;
    // Two vertices are enough for a distance, so the unset scale is what holds it back; the points
    // stay placed.
    state.vertices = {{10, 10}, {20, 20}};
    finish_measurement(state, pending, f.session(), 0, MeasureKind::Distance, "Ann");
    EXPECT_FALSE(pending);
    EXPECT_EQ(state.vertices.size(), 2u);
}

}  // namespace
}  // namespace ts::ui
