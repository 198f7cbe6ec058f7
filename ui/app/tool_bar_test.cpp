/*
 * Tests the tool bar by drawing it in a test frame and sending real mouse states through ImGui,
 * then checks the tables and the restyle rule it builds on without a window. The fixture records
 * the column's corner and height in each frame, and the click helpers compute their positions from
 * them. It never runs the command a click returns, so a test that needs the command's effect sets
 * the active tool itself. Button numbers depend on the workspace mode, because Edit text takes a
 * place in the column only when it is shown.
 */
#include "ui/app/tool_bar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/chrome/tool_tables.hpp"
#include "ui/comments/comment_restyle.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

// Distance between the tops of two buttons: 32 for the button plus the vertical spacing of 2 that
// frame() pushes. The two must change together.
constexpr float kStep = kToolButtonSize + 2.0f;

class ToolBar : public ::testing::Test {
  protected:
    WidgetFrame ui;
    App app = default_app();
    ImVec2 top;  // the column's top-left corner
    float bottom = 0;
    std::optional<std::string_view> chosen;

    // Puts one document in an active tab and draws a first frame, since button() needs the corner
    // that frame() stores.
    ToolBar() {
        engine::Session session;
        session.file_name = "a.pdf";
        const DocumentId id = engine::add_session(app.documents.engine, std::move(session));
        app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
        app.documents.active_tab = 0;
        frame();
    }
    void frame() {
        ui.frame([&] {
            // Fixed spacing keeps the computed button and row positions independent of the theme's
            // style.
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 2.0f));
            top = ImGui::GetCursorScreenPos();
            chosen = tool_bar_column(area_scope(app), {app.comment_tools, app.fill_sign},
                                     light_palette());
            bottom = ImGui::GetCursorScreenPos().y;
            ImGui::PopStyleVar();
        });
    }
    // Sets the mouse state and draws one frame with it, so a press and its release reach ImGui in
    // separate frames.
    void mouse(ImVec2 at, int button, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[button] = down;
        frame();
    }
    // The command the click chose (its release frame's).
    std::optional<std::string_view> click(ImVec2 at, int button = 0) {
        // The pointer first rests on the target with the button up, so that the item is hovered
        // before the press arrives.
        mouse(at, button, false);
        mouse(at, button, true);
        mouse(at, button, false);
        // Saved here because the next frame, which moves the pointer off the column, overwrites
        // `chosen`.
        const auto result = chosen;
        mouse(ImVec2(-100.0f, -100.0f), button, false);
        return result;
    }
    // The centre of the n-th button of the column.
    ImVec2 button(int n) const {
        // Button 1, for example, has its centre at 34 + 16 = 50 below the column's top.
        return ImVec2(top.x + kToolButtonSize / 2, top.y + n * kStep + kToolButtonSize / 2);
    }
    bool menu_open() const { return !ImGui::GetCurrentContext()->OpenPopupStack.empty(); }
    ImVec2 menu_row(int n) const {
        // Needs an open menu that has been drawn at least once, as it reads the window of the
        // topmost popup.
        const ImVec2 first =
            ImGui::GetCurrentContext()->OpenPopupStack.back().Window->DC.CursorStartPos;
        // Rows are 180 wide and 28 high with a spacing of 2, so the centre of row 2 lies 14 + 60 =
        // 74 below the first row's top.
        return ImVec2(first.x + 90.0f, first.y + 14.0f + n * 30.0f);
    }
};

TEST_F(ToolBar, SelectAndHandSetTheTool) {
    // Hand is applied directly, so the click returns no command.
    EXPECT_FALSE(click(button(1)).has_value());
    EXPECT_EQ(active_tool(app.workspace), ActiveTool::Hand);
    click(button(0));
    EXPECT_EQ(active_tool(app.workspace), ActiveTool::Select);
}

TEST_F(ToolBar, AGroupButtonRunsItsSlotThenOpensItsMenu) {
    set_comment_slot(app.comment_tools.group_tools, 0, 14);
    set_comment_slot(app.comment_tools.group_tools, 2, 8);
    // Button 4 is group 2, after Select, Hand and groups 0 and 1. Its slot was set to 8, the arrow
    // tool; the 14 kept for group 0 must not show up here.
    EXPECT_EQ(click(button(4)), std::optional<std::string_view>("comment.arrow"));
    EXPECT_FALSE(menu_open());
    // What the command's handler does.
    set_active_tool(app.workspace, ActiveTool::Comment, 8);
    // The group is active now, so the same click gives no command and opens the menu.
    EXPECT_FALSE(click(button(4)).has_value());
    ASSERT_TRUE(menu_open());
    // Group 2's menu: ink, line, arrow, ...; choosing closes it.
    EXPECT_EQ(click(menu_row(1)), std::optional<std::string_view>("comment.line"));
    EXPECT_FALSE(menu_open());
}

TEST_F(ToolBar, RightClickOpensTheMenuWithoutChangingTheTool) {
    // Mouse button 1 is the right one. It opens group 0's menu although Select is active and stays
    // so.
    EXPECT_FALSE(click(button(2), 1).has_value());
    EXPECT_TRUE(menu_open());
    EXPECT_EQ(active_tool(app.workspace), ActiveTool::Select);
    EXPECT_EQ(click(menu_row(2)), std::optional<std::string_view>("comment.callout"));
}

TEST_F(ToolBar, FillAndSignStartsAddTextThenOffersItsMenu) {
    set_active_tool(app.workspace, ActiveTool::Hand);
    // Edit text is hidden outside Edit mode, which makes Fill & Sign button 5.
    EXPECT_EQ(click(button(5)), std::optional<std::string_view>("sign.fill.text"));
    set_active_tool(app.workspace, ActiveTool::FillSign, 3);
    frame();
    EXPECT_FALSE(click(button(5)).has_value());
    ASSERT_TRUE(menu_open());
    // Add text, Cross, Checkmark, ...
    EXPECT_EQ(click(menu_row(1)), std::optional<std::string_view>("sign.fill.cross"));
}

TEST_F(ToolBar, TheTextSizeFieldShowsForAddTextAndDateOnly) {
    std::vector<float> heights;
    // Kinds 0 and 5 should show the size field, 1 and 6 should not. The column's height tells,
    // without looking for the field itself.
    for (const std::uint8_t kind : {0, 1, 5, 6}) {
        set_active_tool(app.workspace, ActiveTool::FillSign, kind);
        frame();
        heights.push_back(bottom - top.y);
    }
    // The margin of 20 makes sure that a whole field was added and not just some spacing.
    EXPECT_GT(heights[0], heights[1] + 20.0f);
    EXPECT_EQ(heights[0], heights[2]);
    EXPECT_EQ(heights[1], heights[3]);
}

TEST_F(ToolBar, FillAndSignIconFollowsTheTool) {
    EXPECT_EQ(fill_sign_icon(ActiveTool::Select, 0), "pen-line");
    EXPECT_EQ(fill_sign_icon(ActiveTool::Comment, 6), "pen-line");
    EXPECT_EQ(fill_sign_icon(ActiveTool::FillSign, 0), "type");
    EXPECT_EQ(fill_sign_icon(ActiveTool::FillSign, 5), "clock-3");
    EXPECT_EQ(fill_sign_icon(ActiveTool::FillSign, 6), "signature");
    EXPECT_EQ(fill_sign_icon(ActiveTool::FillSign, 7), "signature");
    // A kind far past the table must give the fallback icon instead of an out-of-range read.
    EXPECT_EQ(fill_sign_icon(ActiveTool::FillSign, 200), "signature");
}

TEST_F(ToolBar, EditTextOffFinishesThePendingEditAndOnLeavesTheTab) {
    // In Edit mode the Edit text button appears in place 5 and pushes Fill & Sign down to 6.
    app.workspace.mode = WorkspaceMode::Edit;
    frame();
    // A draft with typed text stands for an unfinished edit. It must survive switching the tool on
    // and be gone once the tool is switched off.
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft = TextBoxDraft{};
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft->spec.text = "typed";
    click(button(5));
    EXPECT_EQ(active_tool(app.workspace), ActiveTool::EditText);
    EXPECT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft.has_value());
    click(button(5));
    EXPECT_EQ(active_tool(app.workspace), ActiveTool::Select);
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft.has_value());
}

TEST(ToolTables, GroupsAndMenus) {
    ASSERT_EQ(comment_tools().size(), 19u);
    EXPECT_EQ(comment_tool_group(0), 0);
    EXPECT_EQ(comment_tool_group(1), 0);
    // Numbers past the last tool, 18, fall into group 0.
    EXPECT_EQ(comment_tool_group(200), 0);
    EXPECT_EQ(comment_tool_group(19), 0);
    // Every tool is in the menu of its own group, exactly once.
    std::vector<int> seen(19, 0);
    for (std::uint8_t group = 0; group < 3; ++group) {
        for (const std::uint8_t tool : comment_group_menu_order(group)) {
            EXPECT_EQ(comment_tool_group(tool), group) << int(tool);
            ++seen[tool];
        }
    }
    // One count of 1 per tool rules out both a missing tool and one listed twice.
    EXPECT_EQ(seen, std::vector<int>(19, 1));
    EXPECT_TRUE(comment_group_menu_order(3).empty());
    EXPECT_EQ(comment_tools()[18].command, "comment.eraser");
    EXPECT_EQ(fill_sign_tools()[7].command, "sign.fill.initials");
}

TEST(CommentRestyle, AppliesToTheSelectedCommentOfTheToolsKindWhenAllowed) {
    // Five permission states that differ in what allows a comment change: unrestricted, restricted
    // without and with bit 6, owner access, and nothing granted.
    engine::PermissionState open;
    open.editable = true;
    engine::PermissionState no_bit6 = open;
    no_bit6.has_handler = true;
    no_bit6.full_access = false;
    // Bit 6 counts from 1, so its value is 32. Clearing it turns 0xF3C into 0xF1C and leaves the
    // other bits set, so the refusal can come only from this bit.
    no_bit6.bits = 0xF3C & ~32;
    engine::PermissionState bit6 = no_bit6;
    bit6.bits = 32;
    engine::PermissionState owner = no_bit6;
    owner.full_access = true;
    engine::PermissionState view_only;

    const auto record = [](std::size_t index, const char* subtype, const char* intent,
                           const char* reply_to) {
        annot::CommentRecord comment;
        comment.index = index;
        comment.subtype = subtype;
        if (intent) comment.intent = intent;
        if (reply_to) comment.in_reply_to = reply_to;
        return comment;
    };
    // The reply shares index 1 with the line after it. A lookup that took the first record with
    // that index would find the reply and fail the line cases.
    const std::vector<annot::CommentRecord> records = {
        record(1, "Text", nullptr, "5 0 R"),  // a reply listed first: never
        record(1, "Line", nullptr, nullptr),
        record(2, "Square", nullptr, nullptr),
        record(3, "Polygon", "PolygonCloud", nullptr),
        record(4, "FreeText", "FreeTextTypeWriter", nullptr),  // no tool kind
    };
    using K = CommentKind;
    struct Case {
        const char* name;
        engine::PermissionState permissions;
        CommentRef selected;
        CommentKind tool;
        bool applies;
    };
    // The arrow and line tools both fit a Line comment, so either may restyle it. Cloud and
    // polygon share a subtype as well, but the intent tells them apart and the polygon tool is
    // refused.
    const Case cases[] = {
        {"arrow tool on a line", open, {0, 1}, K::Arrow, true},
        {"line tool on a line", open, {0, 1}, K::Line, true},
        {"rectangle tool on a line", open, {0, 1}, K::Rectangle, false},
        {"line tool on a rectangle", open, {0, 2}, K::Line, false},
        {"arrow tool on a rectangle", open, {0, 2}, K::Arrow, false},
        {"rectangle tool on a rectangle", open, {0, 2}, K::Rectangle, true},
        {"cloud tool on a cloud", open, {0, 3}, K::Cloud, true},
        {"polygon tool on a cloud", open, {0, 3}, K::Polygon, false},
        {"text box tool on a typewriter", open, {0, 4}, K::TextBox, false},
        {"no such comment", open, {1, 1}, K::Line, false},
        {"restricted without bit 6", no_bit6, {0, 1}, K::Arrow, false},
        {"restricted with bit 6", bit6, {0, 1}, K::Arrow, true},
        {"owner access", owner, {0, 1}, K::Arrow, true},
        {"no loaded document", view_only, {0, 1}, K::Arrow, false},
    };
    CommentStyleChange change;
    change.colour = Rgb01{0.89, 0.13, 0.13};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edit = comment_style_edit(c.permissions, records, c.selected, c.tool, change);
        ASSERT_EQ(edit.has_value(), c.applies);
        if (!edit) continue;
        const auto* set = std::get_if<CommentStyleChange>(&edit->kind);
        ASSERT_NE(set, nullptr);
        // The edit must address the selected comment: the first part of the selection is the page,
        // the second the index.
        EXPECT_EQ(set->page, c.selected.first);
        EXPECT_EQ(set->index, c.selected.second);
        EXPECT_EQ(set->colour, (Rgb01{0.89, 0.13, 0.13}));
    }
}

}  // namespace
}  // namespace ts::ui
