// An animation still on its way asks for the next frame, so the shell keeps
// drawing until it settles instead of stopping where the last input left it.
#include "ui/toolkit/animation.hpp"

#include <gtest/gtest.h>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {
namespace {

TEST(Animation, RunsUntilEachKindReachesItsTargetThenRests) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; it lets both
        // kinds run through the same frames.
        float (*step)(ImGuiContext*, ImGuiID, bool);
    };
    const Case cases[] = {
        {"bool",
         [](ImGuiContext* c, ImGuiID id, bool on) { return animate_bool(c, id, on, 0.2f); }},
        {"value", [](ImGuiContext* c, ImGuiID id,
                     bool on) { return animate_value(c, id, on ? 8.0f : 3.0f, 0.2f); }},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.name);
        // A context for each kind, so that the shared id starts without state and the first call
        // really is a first call.
        testing::HeadlessImGui imgui;
        ImGuiContext* context = imgui.context();
        const ImGuiID id = memory_id("width");
        imgui.frame([&] { kind.step(context, id, false); });
        EXPECT_FALSE(animation_running(context)) << "the first call starts at its target";
        // The value kind only records its new start here and still shows 3, which differs from 8
        // and so counts as running.
        imgui.frame([&] { kind.step(context, id, true); });
        EXPECT_TRUE(animation_running(context));
        imgui.frame([&] { kind.step(context, id, true); }, 0.1f);
        EXPECT_TRUE(animation_running(context)) << "half way";
        // 0.1 s and 0.15 s add up to 0.25 s, past the 0.2 s duration, so the clamps hold the value
        // at its target.
        imgui.frame([&] { kind.step(context, id, true); }, 0.15f);
        EXPECT_FALSE(animation_running(context)) << "settled";
        imgui.frame([] {});
        EXPECT_FALSE(animation_running(context)) << "a frame without the widget asks for nothing";
    }
}

TEST(Animation, AnEndlessOneAsksForEachFrameItIsDrawnIn) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    imgui.frame([&] { keep_animating(context); });
    EXPECT_TRUE(animation_running(context));
    // The stamp from the frame before no longer equals the frame count, which is all that ends an
    // endless animation.
    imgui.frame([] {});
    EXPECT_FALSE(animation_running(context));
}

TEST(Animation, AWakeAskedForComesOnceAtTheEarliestTimeOfItsFrame) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    imgui.frame([] {});
    EXPECT_FALSE(wake_wanted_in(context)) << "nothing asked";
    imgui.frame([&] {
        // The earliest request stands in the middle, so keeping just the first or just the last
        // one would fail.
        wake_after(context, 0.5);
        wake_after(context, 0.2);
        wake_after(context, 0.9);
    });
    ASSERT_TRUE(wake_wanted_in(context));
    // Read after the frame but before the next one moves the clock, so the whole 0.2 s is still
    // left; the tolerance covers adding the time and subtracting it again.
    EXPECT_NEAR(*wake_wanted_in(context), 0.2, 1e-9);
    imgui.frame([] {});
    EXPECT_FALSE(wake_wanted_in(context)) << "the next frame asked for none";
    // The negative delay is clamped to 0 before it is added to the clock, so the difference is
    // exactly 0.0 and needs no tolerance.
    imgui.frame([&] { wake_after(context, -1.0); });
    EXPECT_EQ(wake_wanted_in(context), 0.0) << "a time gone by is now";
}

}  // namespace
}  // namespace ts::ui
