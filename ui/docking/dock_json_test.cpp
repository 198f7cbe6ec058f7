/*
 * Checks the docking state's JSON against literal texts, in both directions. The helpers form a
 * chain: tree parses a text, read turns it into a state, and node_of and location_of_text wrap a
 * fragment in a small state and pick the part back out. A refused text becomes nullopt on the way,
 * so the tables can list accepted and refused forms side by side, while the last test looks at the
 * error messages themselves. Equality is used throughout, for floats too, with no tolerance.
 */
#include "ui/docking/dock_json.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "ui/docking/json_forms.hpp"

namespace ts::ui {
namespace {

using dock::DockNode;
using dock::SplitAxis;
using dock::SplitSizeKind;
using dock::tabs_node;
constexpr PanelId C = PanelId::Canvas;
constexpr PanelId T = PanelId::Tools;
constexpr PanelId I = PanelId::Inspector;

// A text that is not JSON is reported here as a failure of its own and replaced by a default
// value, so a typo in a table cannot pass as an expected refusal.
JsonValue tree(std::string_view text) {
    auto parsed = parse_json_tree(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : JsonValue{};
}

// Drops the error message; nullopt means that the reader refused the state.
std::optional<DockState> read(std::string_view text) {
    auto state = parse_dock_state(tree(text));
    if (!state) return std::nullopt;
    return *state;
}

// Without arguments dump() adds no spaces or line breaks, which the expected texts rely on.
std::string written(const DockState& state) { return dock_layout_to_json(state).dump(); }

// The default layout on one line: tools with a fixed size of 272, then canvas, then inspector with
// a fixed size of 330. Keys are in alphabetical order, and whole floats carry .0 while the index
// active does not.
constexpr std::string_view kDefaultText =
    R"({"hidden":[],"layout":{"floating":[],"root":{"Split":{"axis":"Horizontal",)"
    R"("first":{"Tabs":{"active":0,"panels":["tools"]}},)"
    R"("second":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["canvas"]}},)"
    R"("second":{"Tabs":{"active":0,"panels":["inspector"]}},"size":{"FixedSecond":330.0}}},)"
    R"("size":{"FixedFirst":272.0}}}}})";

TEST(DockJson, DefaultStateMatchesTheStoredExample) {
    // Text and state are compared separately, so a change to the default, a key or the number
    // format shows up here.
    EXPECT_EQ(written(default_dock_layout()), kDefaultText);
    EXPECT_EQ(read(kDefaultText), default_dock_layout());
}

TEST(DockJson, MissingMembersComeFromTheDefault) {
    // A complete layout whose single tab group holds canvas. It differs from the default, so a
    // result equal to just_canvas proves that the text was used.
    const std::string tools_only =
        R"({"root":{"Tabs":{"panels":["canvas"],"active":0}},"floating":[]})";
    // The hidden list is empty because the default's is, and the texts with this result leave
    // hidden out.
    const DockState just_canvas{dock::Layout{tabs_node({C}), {}}, {}};
    struct Case {
        std::string text;
        std::optional<DockState> expected;
    };
    // An absent member gives the default and a null one is refused, for layout and hidden alike,
    // whereas root may be either. In array form the elements stand for layout and hidden, so [] is
    // a state with both missing, and a third element is one too many. Unknown members such as
    // extra are ignored.
    const Case cases[] = {
        {"{}", default_dock_layout()},
        {"[]", default_dock_layout()},
        {R"({"hidden":[]})", default_dock_layout()},
        {R"({"layout":)" + tools_only + "}", just_canvas},
        {"[" + tools_only + "]", just_canvas},
        {"[" + tools_only + ",[],1]", std::nullopt},
        {R"({"layout":{"root":null,"floating":[]}})", DockState{}},
        {R"({"layout":{"floating":[]}})", DockState{}},
        {R"({"layout":{"root":null}})", std::nullopt},
        {R"({"layout":[null,[]]})", DockState{}},
        {R"({"layout":null})", std::nullopt},
        {R"({"hidden":null})", std::nullopt},
        {"null", std::nullopt},
        {"5", std::nullopt},
        {R"({"extra":{"deep":[1,2]},"hidden":[]})", default_dock_layout()},
    };
    // The text is added to the message because a failure in the loop would otherwise not tell
    // which case it was.
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.expected) << c.text;
}

// The layout {"root": node, "floating": []} as a state without hidden panels.
std::optional<dock::DockNode> node_of(std::string_view node) {
    // The fragment is pasted in as it is, so it must be a complete JSON value. A state without a
    // root gives nullopt too, the same as a refused one.
    auto state = read(R"({"layout":{"floating":[],"root":)" + std::string(node) + "}}");
    if (!state || !state->layout.root) return std::nullopt;
    return *state->layout.root;
}

TEST(DockJson, NodeForms) {
    // Takes the number as text because its spelling is under test: 0 is accepted as an index, 0.0
    // and 1e0 are not.
    const auto tabs_with = [](std::string_view active) {
        return R"({"Tabs":{"panels":["tools"],"active":)" + std::string(active) + "}}";
    };
    // The extra member x sits in the body of each split, so an accepted size also shows that
    // unknown members are passed over there.
    const auto split_with = [](std::string_view size) {
        return R"({"Split":{"axis":"Vertical","size":)" + std::string(size) +
               R"(,"first":{"Tabs":{"panels":[],"active":0}},"second":{"Tabs":{"panels":[],"active":0}},"x":1}})";
    };
    // Builds the node that split_with describes, with the same two empty tab groups.
    const auto split = [](SplitSizeKind kind, float value) {
        return dock::split_node(SplitAxis::Vertical, {kind, value}, tabs_node({}), tabs_node({}));
    };
    struct Case {
        std::string text;
        std::optional<DockNode> expected;
    };
    // A panel may be given as a string or as an object with null under its name, but not with 0.
    // Sizes take whole numbers too, so 1 reads as 1.0, and 1e39, beyond the largest float of about
    // 3.4e38, becomes infinity. A stack entry may leave out height as an object but not as an
    // array.
    const Case cases[] = {
        {tabs_with("0"), tabs_node({T})},
        {tabs_with("0.0"), std::nullopt},
        {tabs_with("-1"), std::nullopt},
        {tabs_with("1e0"), std::nullopt},
        {tabs_with("7"), tabs_node({T}, 7)},
        {R"("Tabs")", std::nullopt},
        {R"({"Tabs":[["tools"],0]})", std::nullopt},
        {R"({"Tabs":{"panels":["tools"]}})", std::nullopt},
        {R"({"Tabs":{"panels":[{"tools":null}],"active":0}})", tabs_node({T})},
        {R"({"Tabs":{"panels":["Tools"],"active":0}})", std::nullopt},
        {R"({"Tabs":{"panels":[{"tools":0}],"active":0}})", std::nullopt},
        {R"({"Tabs":{},"Stack":{}})", std::nullopt},
        {R"({})", std::nullopt},
        {split_with(R"({"Ratio":0.5})"), split(SplitSizeKind::Ratio, 0.5f)},
        {split_with(R"({"Ratio":1})"), split(SplitSizeKind::Ratio, 1.0f)},
        {split_with(R"({"FixedFirst":0.3})"), split(SplitSizeKind::FixedFirst, 0.3f)},
        {split_with(R"("Ratio")"), std::nullopt},
        {split_with(R"({"Ratio":null})"), std::nullopt},
        {split_with(R"({"Ratio":"0.5"})"), std::nullopt},
        {split_with(R"({"Ratio":0.5,"FixedFirst":1})"), std::nullopt},
        {split_with(R"({"Ratio":1e39})"),
         split(SplitSizeKind::Ratio, std::numeric_limits<float>::infinity())},
        {R"({"Stack":{"entries":[{"panel":"tools","open":false}]}})",
         DockNode{DockNode::Stack{{{T, false, std::nullopt}}}}},
        {R"({"Stack":{"entries":[{"panel":"tools","open":true,"height":null}]}})",
         DockNode{DockNode::Stack{{{T, true, std::nullopt}}}}},
        {R"({"Stack":{"entries":[["tools",true,12.5]]}})",
         DockNode{DockNode::Stack{{{T, true, 12.5f}}}}},
        {R"({"Stack":{"entries":[["tools",true]]}})", std::nullopt},
        {R"({"Stack":{"entries":[{"panel":"tools"}]}})", std::nullopt},
        {R"({"Stack":{"entries":null}})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(node_of(c.text), c.expected) << c.text;
}

// A hidden tools pane with the location text given.
std::optional<dock::Location> location_of_text(std::string_view location) {
    // The layout is left out and comes from the default, so with a well-formed fragment only the
    // location can cause a refusal.
    auto state = read(R"({"hidden":[["tools",)" + std::string(location) + "]]}");
    if (!state || state->hidden.size() != 1) return std::nullopt;
    return state->hidden[0].second;
}

TEST(DockJson, LocationAndPlacementForms) {
    using dock::DockPlacement;
    using dock::DockZone;
    using dock::Location;
    const auto left = DockPlacement{DockPlacement::Split{DockZone::Left}};
    // Placement is the one required member, so this is the least a location can hold.
    const Location only_left{std::nullopt, std::nullopt, left, std::nullopt, std::nullopt, {}};
    // Each field is set, so the object and the array text that expect this value must fill all
    // six. The array one also pins down the order of the members.
    Location full{dock::DockRect{1, 2, 3, 4},
                  I,
                  DockPlacement{DockPlacement::Tab{C}},
                  dock::SplitSize{SplitSizeKind::FixedSecond, 330.0f},
                  dock::StackState{false, std::nullopt},
                  {C, I}};
    struct Case {
        std::string text;
        std::optional<Location> expected;
    };
    // The array form takes five or six elements: with sibling left off it equals only_left, four
    // are too few and seven too many. Null stands for absent in floating, anchor, size and stack,
    // but not in sibling, in the open flag of stack or inside a rectangle, which also needs all
    // four numbers.
    const Case cases[] = {
        {R"({"placement":{"Split":"Left"}})", only_left},
        {R"({"placement":{"Split":{"Left":null}}})", only_left},
        {R"({"placement":{"Split":{"Left":0}}})", std::nullopt},
        {R"({"placement":{"Split":"left"}})", std::nullopt},
        {R"({"placement":{"Split":null}})", std::nullopt},
        {R"({"placement":"Split"})", std::nullopt},
        {R"({"anchor":"canvas"})", std::nullopt},
        {R"({"placement":{"Tab":{}}})", Location{std::nullopt,
                                                 std::nullopt,
                                                 DockPlacement{DockPlacement::Tab{}},
                                                 std::nullopt,
                                                 std::nullopt,
                                                 {}}},
        {R"({"placement":{"Tab":null}})", std::nullopt},
        {R"({"floating":[1,2,3,4],"anchor":"inspector","placement":{"Tab":{"before":"canvas"}},)"
         R"("size":{"FixedSecond":330},"stack":[false,null],"sibling":["canvas","inspector"]})",
         full},
        {R"([[1,2,3,4],"inspector",{"Tab":{"before":"canvas"}},{"FixedSecond":330},[false,null],)"
         R"(["canvas","inspector"]])",
         full},
        {R"([null,null,{"Split":"Left"},null,null])", only_left},
        {R"([null,null,{"Split":"Left"},null])", std::nullopt},
        {R"([null,null,{"Split":"Left"},null,null,[],1])", std::nullopt},
        {R"({"placement":{"Split":"Left"},"sibling":null})", std::nullopt},
        {R"({"placement":{"Split":"Left"},"stack":[null,null]})", std::nullopt},
        {R"({"placement":{"Split":"Left"},"floating":[1,2,null,4]})", std::nullopt},
        {R"({"placement":{"Split":"Left"},"floating":[1,2,3]})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(location_of_text(c.text), c.expected) << c.text;
    // A hidden pair has exactly two elements.
    EXPECT_FALSE(read(R"({"hidden":[["tools"]]})"));
    // One element too many here, and in the next check null in place of the panel.
    EXPECT_FALSE(read(R"({"hidden":[["tools",{"placement":{"Split":"Left"}},1]]})"));
    EXPECT_FALSE(read(R"({"hidden":[[null,{"placement":{"Split":"Left"}}]]})"));
}

TEST(DockJson, RepeatedMemberKeepsTheLast) {
    // The body names panels twice, first with tools and then with canvas, and canvas is what
    // remains.
    const auto state = read(
        R"({"layout":{"floating":[],"root":{"Tabs":{"panels":["tools"],"active":0,"panels":["canvas"]}}}})");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->layout.root, tabs_node({C}));
    // A one-member object whose member the text repeats still names one
    // variant or value, the last; two different names stay refused.
    using dock::DockPlacement;
    using dock::DockZone;
    const auto placement = [](DockZone zone) {
        return dock::Location{std::nullopt, std::nullopt, DockPlacement{DockPlacement::Split{zone}},
                              std::nullopt, std::nullopt, {}};
    };
    EXPECT_EQ(location_of_text(R"({"placement":{"Split":"Left","Split":"Right"}})"),
              placement(DockZone::Right));
    // Top with 0 would be refused on its own; it passes because the later null replaces it.
    EXPECT_EQ(location_of_text(R"({"placement":{"Split":{"Top":0,"Top":null}}})"),
              placement(DockZone::Top));
    EXPECT_EQ(location_of_text(R"({"placement":{"Split":{"Top":null,"Left":null}}})"),
              std::nullopt);
    EXPECT_EQ(node_of(R"({"Stack":{"entries":[]},"Tabs":{"panels":["tools"],"active":0}})"),
              std::nullopt);
    EXPECT_EQ(
        node_of(
            R"({"Tabs":{"panels":["canvas"],"active":0},"Tabs":{"panels":["tools"],"active":0}})"),
        tabs_node({T}));
    EXPECT_EQ(node_of(R"({"Tabs":{"panels":[{"inspector":null,"inspector":null}],"active":0}})"),
              tabs_node({I}));
}

TEST(DockJson, WriteThenReadKeepsFiniteNumbers) {
    // The state has something for each part of the writer: a split, a stack entry, a tab group, a
    // floating window and a hidden pair with all location members set.
    DockState state;
    state.layout.root =
        dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::Ratio, 0.3f},
                         DockNode{DockNode::Stack{{{T, false, 17.25f}}}}, tabs_node({C}));
    state.layout.floating.push_back(dock::Floating{{I}, 0, {0.1f, -2.5f, 300.7f, 1e6f}});
    state.hidden.push_back(
        {T, dock::Location{dock::DockRect{1, 2, 3, 4},
                           C,
                           dock::DockPlacement{dock::DockPlacement::Split{dock::DockZone::Top}},
                           dock::SplitSize{SplitSizeKind::FixedFirst, 0.1f},
                           dock::StackState{true, 3.5f},
                           {C}}});
    const std::string text = written(state);
    // The float 0.3f is widened to double before it is written, so the text shows the float's own
    // value and not 0.3. Narrowing it on reading gives the same float again, which the comparison
    // below needs.
    EXPECT_NE(text.find("0.30000001192092896"), std::string::npos) << text;
    EXPECT_EQ(read(text), state);
}

TEST(DockJson, NonFiniteNumbersAreWrittenAsNull) {
    const float inf = std::numeric_limits<float>::infinity();
    // JSON has no infinity, so null is written. For a height null is also valid input and means
    // none, so this state can be read back but the value is lost.
    DockState stack_state;
    stack_state.layout.root = DockNode{DockNode::Stack{{{T, true, inf}}}};
    const std::string stack_text = written(stack_state);
    EXPECT_NE(stack_text.find(R"("height":null)"), std::string::npos);
    const auto back = read(stack_text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->layout.root, (DockNode{DockNode::Stack{{{T, true, std::nullopt}}}}));
    DockState window_state;
    // A rectangle has no such reading for null: the one in first place makes the whole state
    // unreadable.
    window_state.layout.floating.push_back(dock::Floating{{T}, 0, {inf, 0, 1, 1}});
    EXPECT_FALSE(read(written(window_state)));
}

TEST(DockJson, MemberWriters) {
    // Each helper adds one member to the shared object: placement, size and rect under a fixed
    // key, the others under the name passed in.
    nlohmann::json object = nlohmann::json::object();
    json_object_put_panel(object, "panel", T);
    json_object_put_optional_panel(object, "anchor", std::nullopt);
    json_object_put_placement(object, dock::DockPlacement{dock::DockPlacement::Tab{I}});
    json_object_put_size(object, {SplitSizeKind::FixedSecond, 0.5f});
    json_object_put_rect(object, {1, 2, 3, std::numeric_limits<float>::quiet_NaN()});
    json_object_put_dock_node(object, "first", tabs_node({C}));
    // The members are expected in alphabetical order, not in the order of the calls above.
    EXPECT_EQ(object.dump(),
              R"({"anchor":null,"first":{"Tabs":{"active":0,"panels":["canvas"]}},"panel":"tools",)"
              R"("placement":{"Tab":{"before":"inspector"}},"rect":[1.0,2.0,3.0,null],)"
              R"("size":{"FixedSecond":0.5}})");
    // The number 9, cast to a zone, comes out under the name Center; the writer falls back to a
    // name and does not fail.
    EXPECT_EQ(dock_placement_to_json(
                  dock::DockPlacement{dock::DockPlacement::Split{static_cast<dock::DockZone>(9)}})
                  .dump(),
              R"({"Split":"Center"})");
}

TEST(DockJson, ReaderErrorsNameWhatWasExpected) {
    // error() may only be called on a result without a value, so the texts used here have to be
    // ones the reader refuses. The messages are compared whole, so a change of wording breaks this
    // test.
    EXPECT_EQ(parse_dock_state(tree(R"({"layout":{"root":null}})")).error(),
              "missing field `floating`");
    // Tab is a placement name and not a node name. The message lists the node names in the order
    // of kNodeNames.
    EXPECT_EQ(parse_dock_state(tree(R"({"layout":{"floating":[],"root":{"Tab":{}}}})")).error(),
              "unknown variant `Tab`, expected one of `Split`, `Tabs`, `Stack`");
    EXPECT_EQ(parse_dock_state(tree("true")).error(),
              "invalid type: boolean `true`, expected struct DockState");
}

}  // namespace
}  // namespace ts::ui
