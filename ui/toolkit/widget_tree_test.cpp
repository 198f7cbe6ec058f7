/*
 * Runs the recording against headless ImGui frames: each test draws a small window, takes the tree
 * and follows children from the root to the window to its items. Together they cover recording on
 * and off, activating an item by its recorded id, and renaming a field after it was drawn.
 * Recording is stopped while the test's context still exists, because the recordings outlive a
 * single test.
 */
#include "ui/toolkit/widget_tree.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <string>

#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

// Two buttons that both show "OK" but have different ids, the second optionally inside a disabled
// scope. It is recorded before EndDisabled, since record_widget reads the scope that is open at
// the call.
void two_buttons_window(bool second_disabled) {
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("Settings##tree-test");
    record_widget(interact("ok-a", ImVec2(60, 20)), WidgetRole::Button, "OK##a");
    ImGui::BeginDisabled(second_disabled);
    WidgetFacts facts;
    facts.selected = true;
    facts.focusable = false;
    record_widget(interact("ok-b", ImVec2(60, 20)), WidgetRole::Button, "OK", facts);
    ImGui::EndDisabled();
    ImGui::End();
}

TEST(WidgetTree, RecordsItemsUnderTheirWindowOnlyWhileOn) {
    testing::HeadlessImGui gui;
    gui.frame([] { two_buttons_window(true); });
    EXPECT_FALSE(widget_recording(gui.context()));
    // With recording off even the root is missing, unlike the empty frame at the end of this test,
    // which has one node.
    EXPECT_TRUE(take_widget_tree(gui.context()).nodes.empty()) << "off: nothing kept";

    start_widget_recording(gui.context());
    gui.frame([] { two_buttons_window(true); });
    const WidgetTree tree = take_widget_tree(gui.context());
    ASSERT_EQ(tree.root, kWidgetTreeRoot);
    const WidgetNode& root = tree.nodes.at(kWidgetTreeRoot);
    // The window was added once although two items were recorded in it.
    ASSERT_EQ(root.children.size(), 1u);
    const WidgetNode& window = tree.nodes.at(root.children[0]);
    EXPECT_EQ(window.role, WidgetRole::Window);
    EXPECT_EQ(window.label, "Settings");
    ASSERT_EQ(window.children.size(), 2u);
    const WidgetNode& first = tree.nodes.at(window.children[0]);
    const WidgetNode& second = tree.nodes.at(window.children[1]);
    EXPECT_EQ(first.label, "OK") << "the id part of a label is not shown";
    EXPECT_FALSE(first.disabled);
    EXPECT_TRUE(second.disabled) << "ImGui's disabled scope counts";
    // The optional is compared with true, so an unset state fails as well as false.
    EXPECT_EQ(second.selected, true);
    EXPECT_FALSE(second.focusable);
    ASSERT_TRUE(first.bounds);
    EXPECT_EQ(first.bounds->x1 - first.bounds->x0, 60.0);
    EXPECT_NE(window.children[0], window.children[1]);

    gui.frame([] {});
    // The one node is the root: taking the first tree also removed the window and both buttons
    // from the recording.
    EXPECT_EQ(take_widget_tree(gui.context()).nodes.size(), 1u) << "each frame starts afresh";
    stop_widget_recording(gui.context());
}

TEST(WidgetTree, ActivatingARecordedItemClicksItInTheNextFrame) {
    testing::HeadlessImGui gui;
    start_widget_recording(gui.context());
    bool clicked = false;
    const auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("clicks");
        const Response r = interact("target", ImVec2(40, 20));
        record_widget(r, WidgetRole::Button, "Target");
        // Gathers over both frames, so a click in either of them counts.
        clicked = clicked || r.clicked;
        ImGui::End();
    };
    gui.frame(draw);
    const WidgetTree tree = take_widget_tree(gui.context());
    const std::uint64_t window = tree.nodes.at(kWidgetTreeRoot).children.at(0);
    const std::uint64_t target = tree.nodes.at(window).children.at(0);
    // Has to come between the frames: the request waits in the context until the next one draws
    // the item. The id read from the first frame still fits because the same label in the same
    // window hashes to the same id.
    activate_widget(gui.context(), target);
    gui.frame(draw);
    EXPECT_TRUE(clicked);
    stop_widget_recording(gui.context());
}

TEST(WidgetTree, AFieldRecordedEarlierIsNamedAnewAndAnUnrecordedIdAddsNothing) {
    testing::HeadlessImGui gui;
    start_widget_recording(gui.context());
    std::string text = "two\nlines";
    gui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("notes");
        // Taken inside the window, where the id stack is the one the field itself uses, so both
        // get the same id.
        const ImGuiID box = ImGui::GetID("##notes");
        ImGui::InputTextMultiline("##notes", &text, ImVec2(200, 60));
        name_recorded_widget(box, "Notes##ignored");
        // This id has no node; the single child checked below shows that naming it created none.
        name_recorded_widget(ImGui::GetID("never-drawn"), "Ghost");
        ImGui::End();
    });
    const WidgetTree tree = take_widget_tree(gui.context());
    const WidgetNode& window = tree.nodes.at(tree.nodes.at(kWidgetTreeRoot).children.at(0));
    ASSERT_EQ(window.children.size(), 1u);
    const WidgetNode& field = tree.nodes.at(window.children[0]);
    // The test never records the field itself: role and value come from the recording of ImGui's
    // own widgets, and only the label was changed afterwards.
    EXPECT_EQ(field.role, WidgetRole::TextInput);
    EXPECT_EQ(field.label, "Notes");
    EXPECT_EQ(field.value, "two\nlines") << "what the field's own record holds stays";
    stop_widget_recording(gui.context());
}

}  // namespace
}  // namespace ts::ui
