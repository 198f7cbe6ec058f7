/*
 * These tests run the motion settings against a headless toolkit context or a bare MotionState.
 * One saves, zeroes and restores the toolkit style, and another drives the system reader with
 * made-up times. The zoom test steps through real frames, because a recorded factor counts only in
 * the frame that stored it.
 */
#include "ui/motion/motion.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

TEST(Motion, ParseAnimationEffects) {
    // The whole text has to match: a leading space or one letter too many gives nothing.
    const std::pair<std::string_view, std::optional<AnimationEffects>> cases[] = {
        {"system", AnimationEffects::System},
        {"System", AnimationEffects::System},
        {"ON", AnimationEffects::On},
        {"off", AnimationEffects::Off},
        {"", std::nullopt},
        {"yes", std::nullopt},
        {" off", std::nullopt},
        {"offf", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_animation_effects(text), expected);
}

TEST(Motion, SaveAndRestoreTheStyle) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    ToolkitStyle& style = toolkit_style(context);
    // 777 and 0.2 are set here so that the restore can be told from a reset to defaults. The
    // scroll durations are left as the context supplies them, 0.1 and 0.3.
    style.scroll.points_per_second = 777.0f;
    style.animation_time = 0.2f;
    MotionState state;

    apply_motion_setting(state, context, true);  // On: untouched
    EXPECT_EQ(style.animation_time, 0.2f);
    EXPECT_FALSE(state.saved_style);

    apply_motion_setting(state, context, false);
    EXPECT_EQ(style.animation_time, 0.0f);
    EXPECT_EQ(style.scroll.duration_min, 0.0f);
    EXPECT_EQ(style.scroll.duration_max, 0.0f);
    EXPECT_TRUE(std::isinf(style.scroll.points_per_second));
    // A fresh style installed while reduced is zeroed again; the saved
    // values stay those from before the reduction.
    style.animation_time = 0.5f;
    apply_motion_setting(state, context, false);
    EXPECT_EQ(style.animation_time, 0.0f);
    EXPECT_EQ(state.saved_style->animation_time, 0.2f);

    apply_motion_setting(state, context, true);
    EXPECT_EQ(style.animation_time, 0.2f);
    EXPECT_EQ(style.scroll.points_per_second, 777.0f);
    EXPECT_EQ(style.scroll.duration_min, 0.1f);
    EXPECT_EQ(style.scroll.duration_max, 0.3f);
    EXPECT_FALSE(state.saved_style);
}

TEST(Motion, SystemReaderPolledEveryTwoSeconds) {
    MotionState state;
    int polls = 0;
    std::optional<bool> answer = true;
    state.system_reader = [&] {
        ++polls;
        return answer;
    };
    // The last poll starts at minus infinity, so even time 0.0 is late enough for a first poll.
    EXPECT_FALSE(motion_on_for_frame(state, AnimationEffects::System, 0.0));
    EXPECT_TRUE(motion_on_for_frame(state, AnimationEffects::On, 1.0));
    EXPECT_FALSE(motion_on_for_frame(state, AnimationEffects::Off, 1.5));
    EXPECT_EQ(polls, 1);
    answer = std::nullopt;  // unknown keeps the last answer
    // Exactly 2 s after the poll at 0.0 is already due.
    EXPECT_FALSE(motion_on_for_frame(state, AnimationEffects::System, 2.0));
    EXPECT_EQ(polls, 2);
    answer = false;
    // The poll at 2.0 restarted the interval although it brought no answer: 3.9 is 1.9 s later and
    // still uses the old one, 4.0 asks again.
    EXPECT_FALSE(motion_on_for_frame(state, AnimationEffects::System, 3.9));
    EXPECT_TRUE(motion_on_for_frame(state, AnimationEffects::System, 4.0));
    EXPECT_EQ(polls, 3);
}

TEST(Motion, WheelZoomRecordOnlyForItsFrame) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    imgui.frame([&] {
        store_wheel_zoom(context, 1.5f);
        EXPECT_EQ(wheel_zoom_motion(context), 1.5f);
    });
    imgui.frame([&] { EXPECT_EQ(wheel_zoom_motion(context), 1.0f); });
    ImGui::GetIO().KeyCtrl = true;
    ImGui::GetIO().MouseWheel = 1.0f;
    imgui.frame([&] {
        // One wheel step with Ctrl gives exp(0.25), about 1.28.
        EXPECT_FLOAT_EQ(wheel_zoom_motion(context), std::exp(0.25f));
        store_wheel_zoom(context, std::nanf(""));
        EXPECT_EQ(wheel_zoom_motion(context), 1.0f);
    });
    ImGuiIO io;
    io.KeyCtrl = true;
    // A wheel value this large would overflow the exponential to infinity, so the factor has to
    // fall back to 1.
    io.MouseWheel = 1e30f;
    EXPECT_EQ(toolkit_zoom_delta(io), 1.0f);
}

}  // namespace
}  // namespace ts::ui
