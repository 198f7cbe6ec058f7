/*
 * Exercises the shared predicates: value comparison through a table run in both orders, the
 * page-text question through hand-filled maps, and the press test through headless ImGui frames
 * whose button state is set between frames.
 */
#include "ui/canvas/page_operations.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/canvas/testing/headless_frame.hpp"

namespace ts::ui {
namespace {

TEST(FieldValueEqual, SameKindAndContent) {
    using Texts = std::vector<std::string>;
    using Maybe = std::optional<std::string>;
    const struct {
        const char* name;
        FormFieldValue a, b;
        bool equal;
    } cases[] = {
        {"equal texts", std::string("a"), std::string("a"), true},
        {"different texts", std::string("a"), std::string("b"), false},
        {"two absent optional texts", Maybe{}, Maybe{}, true},
        {"absent and present", Maybe{}, Maybe{""}, false},
        {"empty text and absent optional text", std::string(), Maybe{}, false},
        {"empty text and empty optional text", std::string(), Maybe{""}, false},
        {"two empty lists", Texts{}, Texts{}, true},
        {"lists differing in length", Texts{"a"}, Texts{"a", "b"}, false},
        {"lists differing at a position", Texts{"a", "b"}, Texts{"a", "c"}, false},
        {"equal states", FieldState{1}, FieldState{1}, true},
        {"different states", FieldState{1}, FieldState{0}, false},
    };
    for (const auto& c : cases) {
        // Both orders are checked, so a comparison that favours its left side cannot pass.
        EXPECT_EQ(field_value_equal(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(field_value_equal(c.b, c.a), c.equal) << c.name;
    }
}

TEST(FindPageOverlayEntry, AsksOnlyForPagesWithoutTextOrError) {
    PageTexts texts;
    // A null text still occupies its key, so page 1 must not be asked for again.
    texts[1] = nullptr;
    const std::map<std::uint64_t, std::string> failed = {{2, "the page text could not be read"}};
    EXPECT_FALSE(find_page_overlay_entry(texts, failed, 1));
    EXPECT_FALSE(find_page_overlay_entry(texts, failed, 2)) << "a failed page is not asked again";
    EXPECT_TRUE(find_page_overlay_entry(texts, failed, 3));
}

TEST(PrimaryPressedThisFrame, OnlyTheFrameOfThePress) {
    testing::HeadlessFrame gui;
    ImGuiIO& io = ImGui::GetIO();
    // Starts true so that the first expectation also proves the callback ran and overwrote it.
    bool pressed = true;
    const auto frame = [&] {
        gui.run([&](ImDrawList&) {
            pressed = primary_pressed_this_frame(*ImGui::GetCurrentContext());
        });
        return pressed;
    };
    EXPECT_FALSE(frame());
    // ImGui derives MouseClicked at the start of a frame from the change in MouseDown. Leaving
    // this set for two frames therefore gives one press, then a plain hold.
    io.MouseDown[ImGuiMouseButton_Left] = true;
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame()) << "held, not pressed again";
    io.MouseDown[ImGuiMouseButton_Left] = false;
    EXPECT_FALSE(frame()) << "a release is no press";
    io.MouseDown[ImGuiMouseButton_Right] = true;
    EXPECT_FALSE(frame()) << "another button";
}

}  // namespace
}  // namespace ts::ui
