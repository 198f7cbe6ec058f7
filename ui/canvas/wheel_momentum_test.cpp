/*
 * Drives the wheel functions with made-up input times and frame lengths, so no result depends on a
 * real clock or window. The streak test calls accelerated_step alone; the others go through
 * wheel_scroll_delta, some of them with glide_to_rest feeding frames without wheel input until the
 * velocity is zero. Distances are summed over a whole glide and compared exactly with the steps,
 * so a point lost or gained by rounding fails the test.
 */
#include "ui/canvas/wheel_momentum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::ui {
namespace {

constexpr float kGlide = 0.3f;
constexpr float kFrame = 1.0f / 60.0f;

// Runs frames of a fake clock until the glide ends; the distance covered.
float glide_to_rest(WheelMomentum& momentum, double& now, int& frames) {
    float covered = 0;
    frames = 0;
    // The frame limit keeps a glide that never ends from hanging the test run.
    while (gliding(momentum) && frames < 10'000) {
        now += kFrame;
        covered += wheel_scroll_delta(momentum, {}, now, kFrame, kGlide).y;
        ++frames;
    }
    return covered;
}

TEST(WheelMomentum, StreaksGrowStepsUntilAPauseOrATurn) {
    struct Case {
        const char* what;
        double second_step_time;
        float second_distance;
        float expected;
    };
    // The second step of a streak gets one boost: 50 * (1 + 0.25) = 62.5. A gap of 0.6 is longer
    // than kStreakGap and a gap of -1 is negative, so both start a new streak at the plain
    // distance.
    const Case cases[] = {
        {"same way soon after", 0.1, 50, 62.5f},
        {"after a pause", 0.6, 50, 50},
        {"the other way", 0.1, -50, -50},
        {"clock going back", -1.0, 50, 50},
    };
    for (const Case& c : cases) {
        WheelAxis axis;
        EXPECT_EQ(accelerated_step(axis, 50, 0.0), 50) << c.what;
        EXPECT_FLOAT_EQ(accelerated_step(axis, c.second_distance, c.second_step_time), c.expected)
            << c.what;
    }

    WheelAxis axis;
    float last = 0;
    // Steps 0.1 seconds apart stay in one streak, which stops counting at 5, so the last one is 10
    // * (1 + 0.25 * 4) = 20.
    for (int i = 0; i < 10; ++i) last = accelerated_step(axis, 10, 0.1 * i);
    EXPECT_FLOAT_EQ(last, 10 * (1 + kStreakBoost * (kMaxStreak - 1))) << "the boost is capped";
    // Time 2.0 is late enough to end the streak, but the NaN distance returns before the axis is
    // touched.
    EXPECT_EQ(accelerated_step(axis, std::numeric_limits<float>::quiet_NaN(), 2.0), 0);
    EXPECT_EQ(axis.streak, kMaxStreak) << "a value that is not a number leaves the streak";
}

TEST(WheelMomentum, AGlideEasesOutAndCoversExactlyTheStep) {
    WheelMomentum momentum;
    double now = 10;
    // The time constant is 0.3 / 3 = 0.1 seconds, so one frame covers 120 * (1 - exp(-1/6)), about
    // 18.4, rounded to 18; the other 102 points stay in the velocity.
    const float first = wheel_scroll_delta(momentum, {0, 120}, now, kFrame, kGlide).y;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 120) << "the first frame covers only part of the step";
    EXPECT_TRUE(gliding(momentum));

    float previous = first;
    float covered = first;
    for (int i = 0; i < 5; ++i) {
        now += kFrame;
        const float moved = wheel_scroll_delta(momentum, {}, now, kFrame, kGlide).y;
        EXPECT_LE(moved, previous) << "no frame moves more than the one before";
        EXPECT_EQ(moved, std::round(moved)) << "whole points";
        previous = moved;
        covered += moved;
    }
    int frames = 0;
    covered += glide_to_rest(momentum, now, frames);
    EXPECT_EQ(covered, 120);
    EXPECT_FALSE(gliding(momentum));
    EXPECT_LT(frames * kFrame, 2 * kGlide) << "the glide ends soon after its time";
}

TEST(WheelMomentum, StepsAddUpWhileGlidingAndATurnStopsTheGlide) {
    WheelMomentum momentum;
    double now = 0;
    float covered = wheel_scroll_delta(momentum, {0, 100}, now, kFrame, kGlide).y;
    // Only the input time jumps; the glide still advances by one kFrame. The first call moved 15
    // of its 100 points, so the second starts from 85 + 100 = 185.
    now += 0.5;  // no streak: both steps count once
    covered += wheel_scroll_delta(momentum, {0, 100}, now, kFrame, kGlide).y;
    int frames = 0;
    covered += glide_to_rest(momentum, now, frames);
    EXPECT_EQ(covered, 200);

    wheel_scroll_delta(momentum, {0, 100}, now + 1, kFrame, kGlide);
    // The turn drops what was left of the 100 points, so the sum from here on is -40 alone.
    const float back = wheel_scroll_delta(momentum, {0, -40}, now + 2, kFrame, kGlide).y;
    EXPECT_LT(back, 0) << "the turn does not finish the old glide first";
    float rest = back;
    now += 2;
    rest += glide_to_rest(momentum, now, frames);
    EXPECT_EQ(rest, -40);
}

TEST(WheelMomentum, WithoutGlideTimeStepsMoveAtOnce) {
    // A negative or NaN glide time counts as none, just like 0.
    for (const float glide : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        WheelMomentum momentum;
        momentum.velocity = 500;  // left from before reduced motion was chosen
        const ViewPoint moved = wheel_scroll_delta(momentum, {30, -80}, 1.0, kFrame, glide);
        EXPECT_EQ(moved, (ViewPoint{30, -80})) << glide;
        EXPECT_FALSE(gliding(momentum)) << glide;
    }
}

TEST(WheelMomentum, OddFrameTimesNeverMoveTheViewWildly) {
    // Zero, negative and non-finite frame times count as no time passed and move nothing. Five
    // seconds count as kMaxGlideFrame, which moves 90 * (1 - exp(-1)), about 57 points.
    for (const float frame : {0.0f, -1.0f, 5.0f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        WheelMomentum momentum;
        const ViewPoint moved = wheel_scroll_delta(momentum, {0, 90}, 1.0, frame, kGlide);
        EXPECT_TRUE(std::isfinite(moved.y)) << frame;
        EXPECT_GE(moved.y, 0) << frame;
        EXPECT_LE(moved.y, 90) << frame;
    }
    // The distance is cut to kMaxGlideDistance before the velocity is worked out from it, which
    // keeps the velocity finite.
    WheelMomentum huge;
    const float moved = wheel_scroll_delta(huge, {0, 1e30f}, 1.0, kFrame, kGlide).y;
    EXPECT_LE(moved, kMaxGlideDistance);
    EXPECT_TRUE(std::isfinite(huge.velocity));
}

}  // namespace
}  // namespace ts::ui
