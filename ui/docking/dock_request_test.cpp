/*
 * Sends JSON texts through apply_dock_request_json and compares the error text or the resulting
 * state. The request and error_of helpers parse the text and run it without reset on an App whose
 * flags and docking state belong together. Refusals are checked for leaving the docking state
 * alone, in the operation form cases together with the flags. The accepted action bodies go to
 * parse_dock_operation directly, so they are compared as operations and not run.
 */
#include "ui/docking/dock_request.hpp"

#include <gtest/gtest.h>

#include "dock/tree.hpp"
#include "ui/app/app.hpp"
#include "ui/docking/dock_json.hpp"

namespace ts::ui {
namespace {

using dock::DockOperation;
constexpr PanelId C = PanelId::Canvas;
constexpr PanelId T = PanelId::Tools;
constexpr PanelId I = PanelId::Inspector;

// An App whose flags show both side panes (Comments chosen).
App showing_app() {
    App app = default_app();
    // default_app has no side panel chosen. Without this line the flags would hide the inspector
    // in the copy before the request is read, and requests that target it would fail.
    app.workspace.side_panel = 0;
    return app;
}

std::expected<nlohmann::json, std::string> request(App& app, std::string_view text) {
    const auto parsed = parse_json_tree(text);
    // A text that does not parse is reported here, and the call goes on with an empty value, since
    // the function has a result to return.
    EXPECT_TRUE(parsed) << text;
    return apply_dock_request_json(app.workspace, app.docking, false,
                                   parsed ? *parsed : JsonValue{});
}

// Success gives an empty string. The refusal cases expect a text, so a request that is accepted by
// mistake shows up as a mismatch.
std::string error_of(App& app, std::string_view text) {
    const auto result = request(app, text);
    return result ? "" : result.error();
}

TEST(DockRequest, OperationFormTexts) {
    // Several cases need a panel in the request before this text can appear, because the panel is
    // read before the operation's name is compared with most of the commands.
    const std::string unknown_operation =
        "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
        "setStackOpen or resizeStack";
    struct Case {
        std::string_view text;
        std::string expected;
    };
    // The cases follow the request inwards: its outer type, the operation, the panel, then the
    // arguments. Some are well formed and are refused only when the operation runs, such as moving
    // tools to the canvas, a width of 0, or a height of 1e6, which is within the bound but meets a
    // tools pane that is in no stack.
    const Case cases[] = {
        {"[]", "operation is required"},
        {"{}", "operation is required"},
        {"5", "operation is required"},
        {R"({"operation":5,"panel":"tools"})", "operation is required"},
        {R"({"operation":"Close","panel":"tools"})", unknown_operation},
        {R"({"operation":"bogus"})", "panel is required"},
        {R"({"operation":"bogus","panel":"x"})", "Unknown panel: x"},
        {R"({"operation":"close","panel":{"tools":null}})", "panel is required"},
        {R"({"operation":"move","panel":"tools"})", "target is required"},
        {R"({"operation":"move","panel":"tools","target":"y"})", "Unknown panel: y"},
        {R"({"operation":"move","panel":"tools","target":"inspector","zone":"Left"})",
         "zone must be center, left, right, top or bottom"},
        {R"({"operation":"move","panel":"tools","target":"inspector","zone":"left","before":null})",
         "before only applies to a center move"},
        {R"({"operation":"move","panel":"tools","target":"inspector","before":5})",
         "before must be a panel ID or null"},
        {R"({"operation":"move","panel":"tools","target":"inspector","before":"z"})",
         "Unknown panel: z"},
        {R"({"operation":"move","panel":"tools","target":"canvas"})",
         "this panel does not allow the requested docking operation"},
        {R"({"operation":"float","panel":"tools","rect":[0,0,300]})",
         "rect must be [x,y,width,height]"},
        {R"({"operation":"float","panel":"tools"})", "rect must be [x,y,width,height]"},
        {R"({"operation":"float","panel":"tools","rect":[0,0,300,1e7]})",
         "rect values must be finite and bounded"},
        {R"({"operation":"moveFloating","panel":"tools","rect":[0,"0",300,300]})",
         "rect values must be finite and bounded"},
        {R"({"operation":"float","panel":"tools","rect":[0,0,0,200]})",
         "docking geometry is not finite and bounded"},
        {R"({"operation":"resizeSplit"})", "path is required"},
        {R"({"operation":"resizeSplit","path":[]})", "size is required"},
        {R"({"operation":"resizeSplit","path":[1],"size":{"Ratio":0.5}})",
         "invalid type: sequence, expected a sequence of booleans"},
        {R"({"operation":"resizeSplit","path":[true,false],"size":{"Ratio":0.5}})",
         "docking destination is no longer present"},
        {R"({"operation":"setStackOpen","panel":"tools"})", "open must be a boolean"},
        {R"({"operation":"setStackOpen","panel":"tools","open":1})", "open must be a boolean"},
        {R"({"operation":"setStackOpen","panel":"tools","open":true})",
         "source panel is not present in the docking layout"},
        {R"({"operation":"resizeStack","panel":"tools"})", "height is required"},
        {R"({"operation":"resizeStack","panel":"tools","height":-1})",
         "height must be finite and bounded"},
        {R"({"operation":"resizeStack","panel":"tools","height":"1"})",
         "height must be finite and bounded"},
        {R"({"operation":"resizeStack","panel":"tools","height":1e6})",
         "source panel is not present in the docking layout"},
        {R"({"operation":"close","panel":"canvas"})",
         "this panel does not allow the requested docking operation"},
    };
    for (const Case& c : cases) {
        // A new App for each case, so that a request that does change something cannot affect the
        // next one.
        App app = showing_app();
        const DockState before = app.docking;
        EXPECT_EQ(error_of(app, c.text), c.expected) << c.text;
        // State and flags are committed together, so a refusal has to leave both alone.
        EXPECT_EQ(app.docking, before) << c.text;
        EXPECT_TRUE(app.workspace.tools_panel_open) << c.text;
        EXPECT_EQ(app.workspace.side_panel, 0) << c.text;
    }
}

TEST(DockRequest, OperationFormChanges) {
    App app = showing_app();
    const auto closed = request(app, R"({"operation":"close","panel":"tools"})");
    ASSERT_TRUE(closed);
    EXPECT_FALSE(app.workspace.tools_panel_open);
    // Each hidden entry starts with its panel's name, so this is the panel of the first entry.
    EXPECT_EQ((*closed)["docking"]["hidden"][0][0], "tools");
    EXPECT_EQ((*closed)["docking"], dock_layout_to_json(app.docking));
    // Open brings it back to its remembered place and the flag follows.
    ASSERT_TRUE(request(app, R"({"operation":"open","panel":"tools"})"));
    EXPECT_TRUE(app.workspace.tools_panel_open);
    // Comparing the whole state also shows that no hidden entry is left over and that the split
    // has its former size.
    EXPECT_EQ(app.docking, default_dock_layout());

    // Move into the inspector's group: after it, or with before null at the end.
    const auto group_of_inspector = [](const App& a) {
        // The inspector has to be in a tab group; std::get throws if the group is of another kind.
        const dock::DockNode* group = dock::find_group(*a.docking.layout.root, I);
        return std::get<dock::DockNode::Tabs>(group->value).panels;
    };
    app = showing_app();
    // No zone and no `before`: tools joins the inspector's group behind it.
    ASSERT_TRUE(request(app, R"({"operation":"move","panel":"tools","target":"inspector"})"));
    EXPECT_EQ(group_of_inspector(app), (std::vector{I, T}));
    // The zone 5 is not a string and therefore counts as center, which is what allows `before`
    // here. Tools is already in the group, so this is a change of order within it.
    ASSERT_TRUE(request(
        app,
        R"({"operation":"move","panel":"tools","target":"inspector","zone":5,"before":"inspector"})"));
    EXPECT_EQ(group_of_inspector(app), (std::vector{T, I}));
    // Null asks for the end of the group, and the order changes back. Starting from tools in front
    // makes the change visible.
    ASSERT_TRUE(
        request(app, R"({"operation":"move","panel":"tools","target":"inspector","before":null})"));
    EXPECT_EQ(group_of_inspector(app), (std::vector{I, T}));

    // Open of a shown panel only brings it forward.
    ASSERT_TRUE(request(app, R"({"operation":"open","panel":"tools"})"));
    // The panel is not taken back to its own place on the left; it stays where it was moved.
    EXPECT_EQ(group_of_inspector(app), (std::vector{I, T}));
    const auto& tabs =
        std::get<dock::DockNode::Tabs>(dock::find_group(*app.docking.layout.root, I)->value);
    // Index 1 is tools in the order inspector, tools.
    EXPECT_EQ(tabs.active, 1u);

    // A stack entry's height: set, cleared by null, -0 accepted.
    app = showing_app();
    // The default layout has no stack, so one is built by hand. Tools starts at 40, which makes
    // the change to 0 visible.
    app.docking.layout.root = dock::split_node(
        dock::SplitAxis::Horizontal, {dock::SplitSizeKind::Ratio, 0.5f}, dock::tabs_node({C}),
        dock::DockNode{dock::DockNode::Stack{{{T, true, 40.0f}, {I, true, std::nullopt}}}});
    // Negative zero passes the check for negative heights, while -1 is refused.
    ASSERT_TRUE(request(app, R"({"operation":"resizeStack","panel":"tools","height":-0.0})"));
    // Float comparison treats -0 and 0 as equal, so the sign does not matter here.
    EXPECT_EQ(dock::find_stack_entry(*app.docking.layout.root, T)->height, 0.0f);
    // The height is 0 at this point, so finding none afterwards shows that null removes a value
    // and does not merely leave it.
    ASSERT_TRUE(request(app, R"({"operation":"resizeStack","panel":"tools","height":null})"));
    EXPECT_EQ(dock::find_stack_entry(*app.docking.layout.root, T)->height, std::nullopt);
}

TEST(DockRequest, ActionForm) {
    struct Case {
        std::string_view text;
        std::string expected;
    };
    // The cases cover a variant without a body, a missing member, a body of the wrong type, a name
    // in the wrong case, an object without a member, an action that is no variant at all, and a
    // wrong value deep inside a body. The texts differ from those of the operation form, which has
    // its own readers.
    const Case refusals[] = {
        {R"({"action":"Close"})", "invalid type: unit variant, expected struct variant Close"},
        {R"({"action":{"Close":{}}})", "missing field `panel`"},
        {R"({"action":{"Close":[]}})", "invalid type: sequence, expected struct variant Close"},
        {R"({"action":{"close":{"panel":"tools"}}})",
         "unknown variant `close`, expected one of `Move`, `Float`, `Close`, `Activate`, `Open`, "
         "`OpenAt`, `MoveFloating`, `ResizeSplit`, `SetStackOpen`, `ResizeStack`"},
        {R"({"action":{}})",
         "invalid length 0, expected a docking operation as a map of one member"},
        {R"({"action":5})", "invalid type: integer `5`, expected a docking operation"},
        {R"({"action":{"Move":{"panel":"tools","anchor":"inspector"}}})",
         "missing field `placement`"},
        {R"({"action":{"Float":{"panel":"tools","rect":[0,0,"a",1]}}})",
         "invalid type: string \"a\", expected f32"},
    };
    for (const Case& c : refusals) {
        App app = showing_app();
        // error_of runs the whole request, so the cases also show that the reader's text comes out
        // unchanged.
        EXPECT_EQ(error_of(app, c.text), c.expected) << c.text;
        EXPECT_EQ(app.docking, default_dock_layout()) << c.text;
    }
    // Unknown body members are skipped; "operation" beside "action" is ignored.
    App app = showing_app();
    // "bogus" would be refused if it were read, so success shows that "action" alone decides.
    ASSERT_TRUE(
        request(app, R"({"action":{"Close":{"panel":"tools","extra":1}},"operation":"bogus"})"));
    EXPECT_FALSE(app.workspace.tools_panel_open);
    // Every variant reads from its body.
    const std::pair<std::string_view, DockOperation> forms[] = {
        {R"({"Move":{"panel":"tools","anchor":"inspector","placement":{"Split":"Top"}}})",
         DockOperation{DockOperation::Move{
             T, I, dock::DockPlacement{dock::DockPlacement::Split{dock::DockZone::Top}}}}},
        {R"({"Float":{"panel":"tools","rect":[1,2,3,4]}})",
         DockOperation{DockOperation::Float{T, {1, 2, 3, 4}}}},
        {R"({"Activate":{"panel":"inspector"}})", DockOperation{DockOperation::Activate{I}}},
        {R"({"Open":{"panel":"tools"}})", DockOperation{DockOperation::Open{T, std::nullopt}}},
        {R"({"Open":{"panel":"tools","anchor":null}})",
         DockOperation{DockOperation::Open{T, std::nullopt}}},
        {R"({"Open":{"panel":"tools","anchor":"inspector"}})",
         DockOperation{DockOperation::Open{T, I}}},
        {R"({"OpenAt":{"panel":"tools","anchor":"canvas","placement":{"Tab":{}}}})",
         DockOperation{
             DockOperation::OpenAt{T, C, dock::DockPlacement{dock::DockPlacement::Tab{}}}}},
        {R"({"MoveFloating":{"panel":"tools","rect":[1,2,3,4]}})",
         DockOperation{DockOperation::MoveFloating{T, {1, 2, 3, 4}}}},
        {R"({"ResizeSplit":{"path":[true],"size":{"FixedFirst":9}}})",
         DockOperation{
             DockOperation::ResizeSplit{{true}, {dock::SplitSizeKind::FixedFirst, 9.0f}}}},
        {R"({"SetStackOpen":{"panel":"tools","open":false}})",
         DockOperation{DockOperation::SetStackOpen{T, false}}},
        {R"({"ResizeStack":{"panel":"tools"}})",
         DockOperation{DockOperation::ResizeStack{T, std::nullopt}}},
        {R"({"ResizeStack":{"panel":"tools","height":2.5}})",
         DockOperation{DockOperation::ResizeStack{T, 2.5f}}},
    };
    for (const auto& [text, expected] : forms) {
        // The tree has to live as long as `member`, which refers into it. Dereferencing the parse
        // result needs the text to be valid JSON.
        const JsonValue value = *parse_json_tree(text);
        // The text is an object with one member, whose name is the variant and whose value is the
        // body, the two arguments parse_dock_operation takes.
        const JsonMember& member = value.as_object()->front();
        // An expected equals a plain operation only when it holds a value, so an error fails here
        // too. A missing anchor or height and a null anchor are both expected as none.
        EXPECT_EQ(parse_dock_operation(member.name, &member.value), expected) << text;
    }
}

TEST(DockRequest, FlagsFirstThenReset) {
    // The copy follows the flags before the request: with the tools flag off
    // the tools pane is hidden, so activating it fails and nothing changes.
    App app = showing_app();
    // Only the flag is changed, so the stored layout still shows the tools pane until a request
    // brings the copy in line.
    app.workspace.tools_panel_open = false;
    EXPECT_EQ(error_of(app, R"({"operation":"activate","panel":"tools"})"),
              "source panel is not present in the docking layout");
    // Hiding the tools pane happened in the copy and was dropped with it: the stored state still
    // shows the pane although the flag is off.
    EXPECT_EQ(app.docking, default_dock_layout());
    EXPECT_FALSE(app.workspace.tools_panel_open);

    // Reset without a side panel: the default without the inspector, tools shown.
    app = default_app();
    // Turns the tools flag off and hides the pane, so the reset below has something to undo.
    ASSERT_TRUE(request(app, R"({"operation":"close","panel":"tools"})"));
    EXPECT_FALSE(app.workspace.tools_panel_open);
    // The empty value is enough, since a reset does not read the request.
    ASSERT_TRUE(apply_dock_request_json(app.workspace, app.docking, true, JsonValue{}));
    // The flag follows the new state; the reset does not keep the tools pane closed.
    EXPECT_TRUE(app.workspace.tools_panel_open);
    EXPECT_FALSE(panel_shown(app.docking, I));
    // Exactly one entry: the earlier entry for tools is gone because the reset starts from the
    // default state and not from the current one.
    ASSERT_EQ(app.docking.hidden.size(), 1u);
    EXPECT_EQ(app.docking.hidden[0].first, I);
    // Writing the flags back must not choose a side panel when the inspector stays hidden.
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
    // With a side panel chosen the reset gives the default state itself.
    app.workspace.side_panel = 2;
    // The previous reset left the inspector hidden. Equality with the default shows that this
    // entry has gone as well.
    ASSERT_TRUE(apply_dock_request_json(app.workspace, app.docking, true, JsonValue{}));
    EXPECT_EQ(app.docking, default_dock_layout());
}

}  // namespace
}  // namespace ts::ui
