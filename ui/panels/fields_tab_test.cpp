// The Fields tab drawn in headless frames and clicked as a user clicks it:
// navigation outside Prepare Form, the click rule, the double click that
// opens properties, the tab-order arrows and how they are announced, and the
// selection bar.
#include "ui/panels/fields_tab.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// Placed entries all share one rectangle, which the navigation checks expect; an unplaced entry
// has none and so cannot navigate.
inspect::InspectField tab_entry(std::string name, std::optional<std::size_t> page,
                                std::optional<std::string> value = std::nullopt) {
    inspect::InspectField field;
    field.full_name = std::move(name);
    field.page_index = page;
    field.value = std::move(value);
    if (page) field.rect = inspect::Rect{10, 20, 110, 40};
    return field;
}

// There is a single widget, so the selection expected for a field is always its name with widget
// 0.
forms::FormField tab_field(std::string name, std::optional<std::size_t> page, std::uint64_t tab) {
    forms::FormField f;
    f.name = std::move(name);
    forms::FieldWidget widget;
    widget.page = page;
    widget.tab_index = tab;
    f.widgets.push_back(widget);
    return f;
}

// A document of three fields on page 1 (index 0) and one unplaced, and the
// panel drawn over it.
struct FieldsTabFrames : ::testing::Test {
    // find() sweeps the pointer over this same size, 360 by 600; the two must change together.
    testing::WidgetFrame ui{false, ImVec2(360.0f, 600.0f)};
    engine::Session session;
    FieldsPanelCache cache;
    PrepareState state;
    bool prepare_mode = true;
    std::optional<NavRequest> navigate;
    std::optional<engine::DocumentEdit> edit;
    std::optional<SelectedWidget> result;
    std::string texts;

    // "stranger" is in the summary but not in the field list, which gives the tests an unmatched
    // row. Its missing tab position puts it last on its page. The closing frame() creates the
    // window that host() looks up.
    FieldsTabFrames() {
        session.id = 1;
        inspect::SummaryPage page;
        page.label = "iv";
        session.structure.inspected.pages = {page};
        session.structure.inspected.form_fields = {
            tab_entry("name", 0, "Ada"), tab_entry("agree", 0), tab_entry("loose", std::nullopt),
            tab_entry("stranger", 0)};
        session.form_fields = std::make_shared<const std::vector<forms::FormField>>(
            std::vector{tab_field("name", 0, 0), tab_field("agree", 0, 1),
                        tab_field("loose", std::nullopt, 2)});
        frame();
    }
    // A request is stored only when the panel returns one, so `result` outlives later frames until
    // a test resets it. The panel likewise leaves `navigate` and `edit` alone while nothing is
    // clicked. `texts` holds the latest frame only.
    void frame() {
        ui.frame([&] {
            texts = logged_text([&] {
                if (auto asked = form_fields_panel_ui(light_palette(), cache, session, prepare_mode,
                                                      state, navigate, edit))
                    result = asked;
            });
        });
    }
    ImGuiWindow* host() { return ImGui::FindWindowByName("widgets"); }
    // Counts the primary widget together with the additional ones.
    std::size_t selected_count() const {
        return (state.selected ? 1 : 0) + state.also_selected.size();
    }
    // The id of an item of line `line` of the list.
    ImGuiID line_item(int line, std::string_view label) {
        // Repeats what ImGui does for PushID(int) followed by GetID(label), with the window's id
        // as the root. It stops matching if the panel pushes another id around its rows.
        const ImGuiID seed = ImHashData(&line, sizeof line, host()->ID);
        return ImHashStr(label.data(), label.size(), seed);
    }
    // Where the pointer hovers the item, searched along a column or a row.
    std::optional<ImVec2> find(ImGuiID id, bool across, float at) {
        // Draws a frame for each step of 2 units, since ImGui settles what is hovered while
        // drawing. The result is the first point that hits, and the pointer stays there. An item
        // that is not drawn gives nullopt after the whole sweep, which is how tests prove an arrow
        // absent.
        ImGuiIO& io = ImGui::GetIO();
        for (float v = 0; v < (across ? 360.0f : 600.0f); v += 2.0f) {
            io.MousePos = across ? ImVec2(v, at) : ImVec2(at, v);
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return io.MousePos;
        }
        return std::nullopt;
    }
    // A point in the middle band of the row, where its arrows also lie.
    std::optional<ImVec2> find_row(int line) {
        // The sweep runs at x = 60, well left of the arrows. It hits within 2 units of the row's
        // top, so 14 more lands about the middle of the 30-unit line, inside the arrows' band from
        // 4 to 26.
        auto top = find(line_item(line, "row"), false, 60.0f);
        if (top) top->y += 14.0f;
        return top;
    }
    // Press and release need a frame each, as ImGui reads the button once per frame; the row acts
    // on the release.
    void press_release(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
    // The modifier is held through both frames, because the row reads it on the release, and is
    // then let go for the clicks that follow.
    void click(ImVec2 at, bool ctrl = false) {
        ImGui::GetIO().KeyCtrl = ctrl;
        press_release(at);
        ImGui::GetIO().KeyCtrl = false;
    }
    // Neither press moves the pointer, so ImGui can count the second as a double click.
    void double_click(ImVec2 at) {
        press_release(at);
        press_release(at);
    }
};

// Lines: 0 "Unplaced", 1 loose, 2 "Page iv", 3 name, 4 agree, 5 stranger.
constexpr int kLooseLine = 1;
// These constants follow from the fixture's entries and their sorting; another entry there can
// shift them.
constexpr int kNameLine = 3;
constexpr int kAgreeLine = 4;
constexpr int kStrangerLine = 5;

// Positions in the logged text stand for the order on screen. "loose" has the highest tab
// position, 2, but comes first because its group does.
TEST_F(FieldsTabFrames, ShowsGroupsInTabOrderWithTheHintsInPrepareMode) {
    for (const char* text : {"Tab order: move a field with its arrows.", "0 selected", "Unplaced",
                             "Page iv", "name", "agree", "loose", "stranger"})
        EXPECT_NE(texts.find(text), std::string::npos) << text;
    EXPECT_LT(texts.find("loose"), texts.find("Page iv"));
    EXPECT_LT(texts.find("name"), texts.find("agree"));
    EXPECT_LT(texts.find("agree"), texts.find("stranger"));

    // The selection bar belongs to the same header as the hints, so both must go.
    prepare_mode = false;
    frame();
    EXPECT_EQ(texts.find("Tab order"), std::string::npos) << "no hints outside Prepare Form";
    EXPECT_EQ(texts.find("selected"), std::string::npos) << "no selection bar";
}

// Only the summary's entries are cleared while the field list stays filled: the summary alone
// decides whether the message shows.
TEST_F(FieldsTabFrames, WithoutFieldsOnlyTheEmptyMessageShows) {
    session.structure.inspected.form_fields.clear();
    for (const bool mode : {true, false}) {
        prepare_mode = mode;
        frame();
        EXPECT_NE(texts.find("This document has no form fields."), std::string::npos);
        EXPECT_EQ(texts.find("Tab order"), std::string::npos);
        EXPECT_EQ(texts.find("selected"), std::string::npos);
    }
}

// Uses a double click, which in Prepare Form would both select and open the properties, so this
// covers the single click too.
TEST_F(FieldsTabFrames, OutsidePrepareFormAClickOnlyNavigates) {
    prepare_mode = false;
    frame();
    const auto at = find_row(kNameLine);
    ASSERT_TRUE(at);
    double_click(*at);
    EXPECT_EQ(navigate, (NavRequest{nav::PageRect{0, {10, 20, 110, 40}}}));
    EXPECT_FALSE(state.selected);
    EXPECT_FALSE(result) << "no properties outside Prepare Form";
    // Sweeps the full width of the row at the height where an arrow would be.
    EXPECT_FALSE(find(line_item(kNameLine, "earlier"), true, at->y)) << "no arrows";
}

// A plain click makes the row the whole selection, and a click with Ctrl adds the next one.
TEST_F(FieldsTabFrames, TheClickRuleSelectsAndCtrlAdds) {
    const auto name = find_row(kNameLine);
    const auto agree = find_row(kAgreeLine);
    ASSERT_TRUE(name && agree);
    click(*name);
    EXPECT_EQ(state.selected, (SelectedWidget{"name", 0}));
    EXPECT_TRUE(state.also_selected.empty());
    click(*agree, true);
    EXPECT_EQ(selected_count(), 2u);
    // The header is drawn before the rows, so the frame that handled the click still showed the
    // old count; one more frame is needed to read the new one.
    frame();
    EXPECT_NE(texts.find("2 selected"), std::string::npos);
    EXPECT_FALSE(result) << "single clicks open nothing";

    // A row whose field is not in the list never enters the selection but
    // still navigates.
    navigate.reset();
    const auto stranger = find_row(kStrangerLine);
    ASSERT_TRUE(stranger);
    click(*stranger);
    // A plain click on an unmatched row does not clear the selection either: the handler returns
    // before touching it.
    EXPECT_EQ(selected_count(), 2u);
    EXPECT_TRUE(navigate);
}

TEST_F(FieldsTabFrames, ADoubleClickSelectsTheRowAloneAndAsksForItsProperties) {
    const auto agree = find_row(kAgreeLine);
    ASSERT_TRUE(agree);
    // Starts with another row selected, so the test also shows that the old selection is replaced
    // and not added to.
    state.selected = SelectedWidget{"name", 0};
    double_click(*agree);
    EXPECT_EQ(result, (SelectedWidget{"agree", 0}));
    EXPECT_EQ(state.selected, (SelectedWidget{"agree", 0}));
    EXPECT_TRUE(state.also_selected.empty());
    // Opening the properties does not take the place of navigating; both requests come from the
    // same double click.
    EXPECT_EQ(navigate, (NavRequest{nav::PageRect{0, {10, 20, 110, 40}}}));

    // An unplaced row has no arrows but opens all the same.
    result.reset();
    const auto loose = find_row(kLooseLine);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(find(line_item(kLooseLine, "later"), true, loose->y));
    // The widget without a page still matches the entry without one, so this row has a widget to
    // open.
    double_click(*loose);
    EXPECT_EQ(result, (SelectedWidget{"loose", 0}));
}

// Checks that each arrow fills `edit` with its own direction and leaves the selection alone.
TEST_F(FieldsTabFrames, ArrowsQueueTheTabOrderMove) {
    const auto name = find_row(kNameLine);
    ASSERT_TRUE(name);
    // The pairs are the arrow's id in the row and the direction it must send.
    for (const auto& [label, direction] : {std::pair{"earlier", 1}, std::pair{"later", 0}}) {
        const auto arrow = find(line_item(kNameLine, label), true, name->y);
        ASSERT_TRUE(arrow) << label;
        click(*arrow);
        ASSERT_TRUE(edit) << label;
        const auto* move = std::get_if<engine::edits::MoveFieldInTabOrder>(&edit->kind);
        ASSERT_TRUE(move) << label;
        EXPECT_EQ(move->name, "name");
        EXPECT_EQ(move->direction, direction) << label;
        EXPECT_FALSE(state.selected) << "an arrow is not a click on the row";
        // Without the reset, the second pass could succeed on the edit left by the first arrow.
        edit.reset();
    }
}

// Looks at the labels the widgets are recorded under, not at the drawn text, since the arrows show
// only icons.
TEST_F(FieldsTabFrames, EachArrowIsAnnouncedWithItsTooltipAndTheFieldsName) {
    const testing::RecordedWidgets recorded =
        testing::recorded_widgets(ui.context(), [&] { frame(); });
    for (const char* name : {"name", "agree", "stranger"}) {
        for (const char* tooltip : {"Earlier in tab order", "Later in tab order"}) {
            const std::string label = std::string(tooltip) + ": " + name;
            EXPECT_TRUE(recorded.only(WidgetRole::Button, label)) << label;
        }
    }
    // The tooltip by itself must not occur as a label, because it would be the same for each row.
    EXPECT_TRUE(recorded.named(WidgetRole::Button, "Earlier in tab order").empty());
    EXPECT_FALSE(recorded.only(WidgetRole::Button, "Later in tab order: loose"))
        << "an unplaced field has no arrows";
}

TEST_F(FieldsTabFrames, PropertiesAsksForThePrimaryAndIsGreyedWithoutASelection) {
    // The header is drawn outside any PushID, so the window's id is the only seed. Length 0 makes
    // ImGui hash up to the terminating zero.
    const ImGuiID button = ImHashStr("Properties…", 0, host()->ID);
    // ActivateItem only queues the activation, and a later frame carries it out when it meets the
    // item; hence two frames here and again below.
    ImGui::ActivateItem(button);
    frame();
    frame();
    EXPECT_FALSE(result) << "nothing selected: disabled";

    // Two widgets are selected, so the check can tell that the primary one is asked for and not
    // the other.
    state.selected = SelectedWidget{"agree", 0};
    state.also_selected = {SelectedWidget{"name", 0}};
    ImGui::ActivateItem(button);
    frame();
    frame();
    EXPECT_EQ(result, (SelectedWidget{"agree", 0}));
}

// The values sit on both sides of the limit: 18 characters stay whole and 19 become 17 and the
// ellipsis. The accented rows repeat this with two-byte characters: 18 of them take 36 bytes and
// must still be shown whole, which a count of bytes would get wrong.
TEST(FieldsTabText, ValuesAreCutAfterEighteenCharactersAndTooltipsSayTheKind) {
    const struct {
        const char* value;
        const char* shown;
    } values[] = {
        {"", ""},
        {"eighteen chars ok!", "eighteen chars ok!"},
        {"nineteen characters", "nineteen characte\u2026"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9\u00e9\u00e9\u00e9",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9\u00e9\u00e9\u00e9"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9\u00e9\u00e9\u00e9\u00e9",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
         "\u00e9\u00e9\u00e9\u2026"},
    };
    for (const auto& c : values) EXPECT_EQ(field_row_value(c.value), c.shown) << c.value;

    // With neither an alternate name nor actions, just the kind is left.
    inspect::InspectField plain;
    plain.kind = inspect::InspectFieldKind::CheckBox;
    EXPECT_EQ(field_row_tooltip(plain), "CheckBox field");
    inspect::InspectField full;
    // Other has no name of its own and shows as "Unknown"; this entry sets every optional part,
    // which fixes their order.
    full.kind = inspect::InspectFieldKind::Other;
    full.alternate_name = "Your name";
    full.has_actions = true;
    EXPECT_EQ(field_row_tooltip(full),
              "Unknown field - Your name\nHas JavaScript actions (run in M6)");
}

}  // namespace
}  // namespace ts::ui
