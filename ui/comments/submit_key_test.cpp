/*
 * Records key presses while a real multi-line input has the keyboard, calls take_submit_key, and
 * reads back which events were consumed. The fixture's constructor focuses the field, so each test
 * starts with it active and needs only presses() before the call.
 */
#include "ui/comments/submit_key.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <vector>

#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

struct SubmitKey : ::testing::Test {
    testing::WidgetFrame ui;
    FrameKeys keys;
    char text[64] = "reply";
    ImGuiID field = 0;

    SubmitKey() {
        // The first frame asks for the focus and the second draws the field again, so that ImGui
        // can make it the active item.
        for (bool focus : {true, false}) {
            ui.frame([&] {
                // Computed inside the frame, because an ImGui id depends on the current window and
                // id stack.
                field = ImGui::GetID("##reply");
                if (focus) ImGui::SetKeyboardFocusHere();
                ImGui::InputTextMultiline("##reply", text, sizeof text);
            });
        }
    }
    // Recorded presses become the frame's events at begin_frame, so the order of the two steps
    // matters.
    void presses(const std::vector<std::pair<int, int>>& events) {
        for (const auto& [key, mods] : events) keys.record(key, GLFW_PRESS, mods);
        keys.begin_frame();
    }
    std::vector<bool> consumed() const {
        std::vector<bool> out;
        for (const KeyEvent& event : keys.events()) out.push_back(event.consumed);
        return out;
    }
};

TEST_F(SubmitKey, WhichEnterPressesSubmit) {
    // Without an active field each case would be refused, and the refusals below would prove
    // nothing.
    ASSERT_EQ(ImGui::GetActiveID(), field);
    struct Case {
        const char* name;
        int mods;
        bool plain_allowed;
        bool submits;
    };
    const Case cases[] = {
        {"plain, not allowed", 0, false, false},
        {"plain, allowed", 0, true, true},
        {"Ctrl", GLFW_MOD_CONTROL, false, true},
        {"Super", GLFW_MOD_SUPER, false, true},
        {"Shift", GLFW_MOD_SHIFT, true, false},
        {"Ctrl+Shift", GLFW_MOD_CONTROL | GLFW_MOD_SHIFT, false, false},
        {"Ctrl+Alt", GLFW_MOD_CONTROL | GLFW_MOD_ALT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses({{GLFW_KEY_ENTER, c.mods}});
        EXPECT_EQ(take_submit_key(keys, field, c.plain_allowed), c.submits);
        // One entry per case also shows that the events of the earlier cases are gone.
        EXPECT_EQ(consumed(), std::vector<bool>{c.submits})
            << "a refused press stays for the field";
    }
}

TEST_F(SubmitKey, TakesTheMatchingPressAndEveryLaterOne) {
    presses({{GLFW_KEY_A, 0},
             {GLFW_KEY_ENTER, GLFW_MOD_CONTROL},
             {GLFW_KEY_KP_ENTER, GLFW_MOD_CONTROL},
             {GLFW_KEY_ENTER, 0},
             {GLFW_KEY_ENTER, GLFW_MOD_CONTROL}});
    EXPECT_TRUE(take_submit_key(keys, field, false));
    // The plain Enter in fourth place is passed over without ending the search, so the Ctrl+Enter
    // after it is taken too.
    EXPECT_EQ(consumed(), (std::vector<bool>{false, true, true, false, true}));
    EXPECT_FALSE(take_submit_key(keys, field, false)) << "nothing left to take";
}

TEST_F(SubmitKey, OnlyTheFocusedFieldSubmits) {
    presses({{GLFW_KEY_ENTER, GLFW_MOD_CONTROL}});
    // Plain Enter is allowed here and the press has Ctrl, so only the focus check can refuse it.
    EXPECT_FALSE(take_submit_key(keys, field + 1, true));
    EXPECT_FALSE(take_submit_key(keys, 0, true));
    EXPECT_EQ(consumed(), std::vector<bool>{false});
}

}  // namespace
}  // namespace ts::ui
