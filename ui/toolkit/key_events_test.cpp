/*
 * Feeds FrameKeys by hand, without a window, and checks which presses a frame offers and how often
 * each can be taken.
 */
#include "ui/toolkit/key_events.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(FrameKeys, ConsumeTakesEachPressOnce) {
    FrameKeys keys;
    keys.record(GLFW_KEY_S, GLFW_PRESS, GLFW_MOD_CONTROL | GLFW_MOD_CAPS_LOCK);
    keys.record(GLFW_KEY_S, GLFW_RELEASE, GLFW_MOD_CONTROL);
    keys.record(GLFW_KEY_DOWN, GLFW_PRESS, 0);
    keys.record(GLFW_KEY_DOWN, GLFW_REPEAT, 0);
    EXPECT_FALSE(keys.consume(GLFW_KEY_S, GLFW_MOD_CONTROL));  // not this frame's yet
    keys.begin_frame();
    // The S press, the Down press and the Down repeat; the release was not kept.
    ASSERT_EQ(keys.events().size(), 3u);
    EXPECT_TRUE(keys.events()[2].repeat);
    EXPECT_FALSE(keys.consume(GLFW_KEY_S, 0));  // modifiers must match exactly
    EXPECT_FALSE(keys.consume(GLFW_KEY_S, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT));
    EXPECT_TRUE(keys.consume(GLFW_KEY_S, GLFW_MOD_CONTROL));
    EXPECT_FALSE(keys.consume(GLFW_KEY_S, GLFW_MOD_CONTROL));
    EXPECT_TRUE(keys.consume(GLFW_KEY_DOWN, 0));
    // The repeat is an event of its own, so Down can be taken twice.
    EXPECT_TRUE(keys.consume(GLFW_KEY_DOWN, 0));
    EXPECT_FALSE(keys.consume(GLFW_KEY_DOWN, 0));
    // Nothing was recorded since the last begin_frame(), so the new frame is empty.
    keys.begin_frame();
    EXPECT_TRUE(keys.events().empty());
}

}  // namespace
}  // namespace ts::ui
