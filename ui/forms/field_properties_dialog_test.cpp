// The Field Properties dialog drawn frame by frame, its controls pressed
// as the keyboard's activation presses them: tabs, the lock rule, Enter in
// the name, and the controls of the Appearance, Position and Options tabs.
#include "ui/forms/field_properties_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "ui/forms/field_appearance_controls.hpp"
#include "ui/forms/testing/field_properties_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"

namespace ts::ui {
namespace {

using forms::FieldKind;
using testing::item_id;

using testing::hash_in;
using DialogFrames = testing::FieldPropertiesFrames;
// Used by the PointsDragField test, which builds its own frame without the fixture and has to map
// Enter itself.
constexpr int kEnterKey = testing::kFieldPropertiesEnterKey;

TEST_F(DialogFrames, TabsSelectTheirPageAndStayUsableWhileTheBodyIsLocked) {
    state.locked = true;  // locked when opened
    open(FieldKind::Text, FieldPropertiesTab::General);
    ASSERT_NE(page(), nullptr);
    const ImGuiID read_only = on_page({}, "Read Only");
    // The box is clicked at its place on the page, as a mouse would, so that the disabled state
    // decides whether anything happens.
    const std::optional<ImVec2> box = find_item(page(), read_only, 10.0f);
    ASSERT_TRUE(box);
    click_at(*box);
    EXPECT_FALSE(state.read_only) << "the locked body is disabled";

    press_tab("Position");
    EXPECT_EQ(state.tab, FieldPropertiesTab::Position) << "the tabs stay usable";
    // A click on the tab already shown must not deselect it.
    press_tab("Position");
    EXPECT_EQ(state.tab, FieldPropertiesTab::Position) << "the selected tab stays selected";
    // Back to the page with "Read Only", which the checks below look for.
    press_tab("General");

    // The id is built from the host window and not from the page, since "Locked" is drawn outside
    // the page's child window.
    press(item_id(host(), {}, "Locked"));
    EXPECT_FALSE(state.locked);
    EXPECT_FALSE(field_properties_locked(state));
    // The lock notice has gone, and the page moved up.
    click_at(find_item(page(), read_only, 10.0f).value_or(ImVec2()));
    EXPECT_TRUE(state.read_only) << "unticking Locked enables the body";
    // The copy as opened is still a locked one, so ticking the box again brings the lock back at
    // once.
    press(item_id(host(), {}, "Locked"));
    EXPECT_TRUE(field_properties_locked(state)) << "ticked again: locked again";
    click_at(find_item(page(), read_only, 10.0f).value_or(ImVec2()));
    // read_only was true before this click; had the click reached the box, it would now be false.
    EXPECT_TRUE(state.read_only) << "and disabled again";
    EXPECT_FALSE(confirmed_once);
}

TEST(FieldPropertiesLock, OnlyAFieldLockedWhenOpenedShowsTheLock) {
    struct Case {
        bool opened_locked, locked_now, shown;
    } cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    // The lock needs both, locked when opened and locked now. Ticking "Locked" on a field that was
    // opened unlocked leaves the page usable, so the user can go on editing before OK.
    for (const Case& c : cases) {
        FieldPropertiesState state;
        state.locked = c.opened_locked;
        // Separates the two values: the one above goes into the copy as opened, the one below is
        // the user's later choice.
        keep_as_opened(state);
        state.locked = c.locked_now;
        EXPECT_EQ(field_properties_locked(state), c.shown) << c.opened_locked << c.locked_now;
    }
    FieldPropertiesState unopened;
    unopened.locked = true;
    EXPECT_FALSE(field_properties_locked(unopened)) << "no copy as opened";
}

TEST_F(DialogFrames, EnterInTheNameConfirmsAndInTheTooltipDoesNot) {
    open(FieldKind::Text, FieldPropertiesTab::General);
    frame();  // the focus asked for lands in the next frame
    EXPECT_EQ(ImGui::GetActiveID(), on_page({"field-general"}, "##field-name"))
        << "the name has the keyboard focus when the dialog opens";
    // Moves the focus out of the name first, as the name would otherwise take the Enter that is
    // meant for the tooltip.
    ASSERT_TRUE(click_edit(page(), on_page({"field-general"}, "##field-tooltip"), 200.0f));
    press_enter();
    EXPECT_FALSE(confirmed_once) << "Enter in the tooltip";
    ASSERT_TRUE(click_edit(page(), on_page({"field-general"}, "##field-name"), 200.0f));
    // Getting into the name by a click, and leaving the tooltip for it, is not a confirmation;
    // only Enter is.
    EXPECT_FALSE(confirmed_once);
    press_enter();
    EXPECT_TRUE(confirmed_once) << "Enter in the name";
    EXPECT_FALSE(answer.cancelled);
}

TEST_F(DialogFrames, ALockedFieldsNameTakesNoKeysAndEnterDoesNotConfirm) {
    state.name = "total";
    state.locked = true;  // locked when opened
    open(FieldKind::Text, FieldPropertiesTab::General);
    frame();  // where a focus asked for would land
    EXPECT_NE(ImGui::GetActiveID(), on_page({"field-general"}, "##field-name"));
    // The letter is queued with ImGui and would go to whichever edit held the keyboard. The name
    // does not, so "total" must survive.
    ImGui::GetIO().AddInputCharactersUTF8("x");
    frame();
    press_enter();
    EXPECT_EQ(state.name, "total") << "typing does not reach the disabled name";
    EXPECT_FALSE(confirmed_once) << "nor does Enter confirm";
}

TEST_F(DialogFrames, AppearanceFontSizeAutoAndTheBorderControls) {
    state.font_size = 9;
    open(FieldKind::Text, FieldPropertiesTab::Appearance);
    const ImGuiID automatic = on_page({"field-appearance"}, "Auto");
    press(automatic);
    EXPECT_EQ(state.font_size, 0) << "Auto: automatic size";
    // Ticking Auto overwrote the 9 with 0, so unticking cannot bring it back and gives the fixed
    // 12 instead.
    press(automatic);
    EXPECT_EQ(state.font_size, 12) << "unticked: 12 points";
}

TEST_F(DialogFrames, BorderStyleThicknessAndColoursEditTheLook) {
    open(FieldKind::Text, FieldPropertiesTab::Appearance);
    // ImGui ids are hashes chained from the window through each scope, so a control inside the
    // grid is reached by way of the grid's own id.
    const ImGuiID borders = hash_in(page()->ID, "field-borders");
    ASSERT_TRUE(choose(hash_in(borders, "##field-style"), "Dashed"));
    EXPECT_EQ(state.appearance->border_style, forms::BorderStyle::Dashed);
    ASSERT_TRUE(choose(hash_in(borders, "##field-width"), "Thick"));
    EXPECT_EQ(state.appearance->border_width, 3.0);

    // Each colour row puts its number into the id, which keeps the two "No color" boxes apart: row
    // 0 is the border, row 1 the fill.
    const auto no_colour = [&](int row) {
        return hash_in(hash_in(hash_in(borders, "field-color"), row), "No color");
    };
    // Gives the fill a value that differs from the black the border is about to get, so that a
    // mix-up of the rows would show.
    state.appearance->fill_colour = forms::Rgb{1, 0, 0};
    press(no_colour(0));
    EXPECT_EQ(state.appearance->border_colour, (forms::Rgb{0, 0, 0})) << "turned on: black";
    EXPECT_EQ(state.appearance->fill_colour, (forms::Rgb{1, 0, 0})) << "the other row is its own";
    press(no_colour(0));
    EXPECT_FALSE(state.appearance->border_colour) << "No color again";
    // The fill has a colour at this point, so one press is enough to remove it.
    press(no_colour(1));
    EXPECT_FALSE(state.appearance->fill_colour);
}

TEST_F(DialogFrames, AFieldWithoutAReadableLookShowsOnlyTheFontSize) {
    open(FieldKind::Text, FieldPropertiesTab::Appearance);
    // Removed after opening, so the frame below draws the same dialog without a look.
    state.appearance.reset();
    frame();
    // The id belongs to no control in this frame, so the press opens no list. The same holds for
    // the border style below.
    press(on_page({"field-appearance"}, "##field-font"));
    EXPECT_EQ(open_list(), nullptr) << "no font row";
    press(hash_in(hash_in(page()->ID, "field-borders"), "##field-style"));
    EXPECT_EQ(open_list(), nullptr) << "no borders";
    // Serves as a check on the test itself: pressing still works on this page. The size was
    // automatic, so Auto is unticked and gives 12.
    press(on_page({"field-appearance"}, "Auto"));
    EXPECT_EQ(state.font_size, 12) << "the font size row is there";
}

TEST_F(DialogFrames, RotationChoicesTurnTheWidget) {
    state.x = 100, state.y = 200, state.width = 80, state.height = 20;
    open(FieldKind::Text, FieldPropertiesTab::Position);
    // The centre (140, 210) stays and the sides swap: x = 140 - 20 / 2 = 130 and y = 210 - 80 / 2
    // = 170.
    ASSERT_TRUE(choose(on_page({}, "##field-rotation"), "90°"));
    EXPECT_EQ(state.rotation, 90u);
    EXPECT_EQ((std::array{state.x, state.y, state.width, state.height}),
              (std::array<double, 4>{130, 170, 20, 80}));
    // From 90° to 270° is a half turn, which swaps nothing, so the box keeps its four numbers.
    // Turning by the full 270° from here would have swapped the sides back.
    ASSERT_TRUE(choose(on_page({}, "##field-rotation"), "270°"));
    EXPECT_EQ((std::array{state.x, state.y, state.width, state.height}),
              (std::array<double, 4>{130, 170, 20, 80}));
}

TEST_F(DialogFrames, CheckBoxDefaultAndStyle) {
    // The name that a ticked box writes into the default value.
    state.on_state_name = "Yes";
    state.check_style = forms::CheckStyle::Circle;
    open(FieldKind::CheckBox, FieldPropertiesTab::Options);
    press(on_page({}, "Check box is checked by default"));
    EXPECT_EQ(state.default_value, "Yes");
    press(on_page({}, "Check box is checked by default"));
    EXPECT_EQ(state.default_value, "");
    ASSERT_TRUE(choose(on_page({}, "##check-style"), "Star"));
    EXPECT_EQ(state.check_style, forms::CheckStyle::Star);
    // No such control is drawn for a check box, so the press must leave the flags at 0.
    press(on_page({}, "Buttons with the same name and value are selected in unison"));
    EXPECT_EQ(state.flags, 0u) << "a check box has no unison box";

    // The kind changes while the dialog stays open. The default is empty again by now, so the
    // press below ticks the box and does not clear it.
    state.kind = FieldKind::Radio;
    frame();
    press(on_page({}, "Button is checked by default"));
    EXPECT_EQ(state.default_value, "Yes");
    press(on_page({}, "Buttons with the same name and value are selected in unison"));
    EXPECT_EQ(state.flags, 0x2000000u);
}

TEST_F(DialogFrames, ItemsAreAddedMovedAndDeleted) {
    open(FieldKind::Combo, FieldPropertiesTab::Options);
    // The blanks around the text are trimmed when it is added: the list below holds "Red".
    state.new_option_text = "  Red ";
    press(on_page({}, "Add##button"));
    // Text made of blanks only is not added, and it is left in the edit.
    state.new_option_text = "   ";
    press(on_page({}, "Add##button"));
    EXPECT_EQ(state.new_option_text, "   ");
    state.new_option_text = "Blue";
    ASSERT_TRUE(click_edit(page(), on_page({}, "##new-item"), 120.0f));
    press_enter();
    ASSERT_EQ(state.options, (std::vector<std::string>{"Red", "Blue"})) << "Enter adds as Add";

    // Looked up only now, because the list's child window is not drawn while there are no items.
    ImGuiWindow* list = child_of(page(), "item-list");
    ASSERT_NE(list, nullptr);
    // Rows are told apart by their index in the id, so row 0 is whatever item is first at the
    // moment.
    press(hash_in(hash_in(list->ID, 0), "Up"));
    EXPECT_EQ(state.options, (std::vector<std::string>{"Red", "Blue"})) << "the first has no Up";
    press(hash_in(hash_in(list->ID, 1), "Up"));
    EXPECT_EQ(state.options, (std::vector<std::string>{"Blue", "Red"}));
    ASSERT_TRUE(choose(on_page({}, "##choice-default"), "Red", 1));
    EXPECT_EQ(state.default_value, "Red");
    // After the move, row 0 is "Blue", so deleting it leaves "Red", the chosen default.
    press(hash_in(hash_in(child_of(page(), "item-list")->ID, 0), "Delete"));
    EXPECT_EQ(state.options, (std::vector<std::string>{"Red"}));
    ASSERT_TRUE(choose(on_page({}, "##choice-default"), "(none)"));
    EXPECT_EQ(state.default_value, "");
}

TEST_F(DialogFrames, ItemRowsShowDeleteInOneColumnAndUpAfterIt) {
    state.options = {"Red", "Green", "Blue"};
    open(FieldKind::List, FieldPropertiesTab::Options);
    const testing::RecordedWidgets recorded =
        testing::recorded_widgets(ui.context(), [&] { frame(); });
    // Collects the buttons with this label and sorts them by their upper edge, so that the index
    // in the result follows the rows from top to bottom.
    const auto top_down = [&](const char* label) {
        std::vector<WidgetRect> rects;
        for (const WidgetNode* node : recorded.named(WidgetRole::Button, label))
            rects.push_back(node->bounds.value_or(WidgetRect{}));
        std::ranges::sort(rects, {}, &WidgetRect::y0);
        return rects;
    };
    const std::vector<WidgetRect> deletes = top_down("Delete"), ups = top_down("Up");
    // These two must be assertions: the loops below index both lists by row and would run past the
    // end of a shorter one.
    ASSERT_EQ(deletes.size(), 3u);
    ASSERT_EQ(ups.size(), 2u) << "the first row has no Up";
    for (std::size_t row = 0; row < deletes.size(); ++row)
        EXPECT_EQ(deletes[row].x0, deletes[0].x0) << "Delete of row " << row;
    // Starts at row 1, since row 0 has no Up. The Up of row 1 is therefore ups[0], and in general
    // ups[row - 1].
    for (std::size_t row = 1; row < deletes.size(); ++row) {
        const WidgetRect& up = ups[row - 1];
        EXPECT_EQ(up.y0, deletes[row].y0) << "row " << row;
        EXPECT_GT(up.x0, deletes[row].x1) << "Up follows Delete on row " << row;
    }
}

TEST_F(DialogFrames, ListBoxesAndDropdownsOfferTheirOwnBoxes) {
    struct Case {
        FieldKind kind;
        const char* label;
        std::uint32_t bit;  // 0: not offered
    } cases[] = {
        {FieldKind::List, "Multiple selection", 0x200000},
        {FieldKind::List, "Allow user to enter custom text", 0},
        {FieldKind::Combo, "Allow user to enter custom text", 0x40000},
        {FieldKind::Combo, "Multiple selection", 0},
        {FieldKind::Combo, "Sort items", 0x80000},
        {FieldKind::List, "Commit selected value immediately", 0x4000000},
    };
    for (const Case& c : cases) {
        // A press toggles its bit, so a bit left over from the case before would falsify the
        // result.
        state.flags = 0;
        open(c.kind, FieldPropertiesTab::Options);
        // For a box that is not offered the id matches nothing, and the flags stay 0, which is
        // what such a case expects.
        press(on_page({}, c.label));
        EXPECT_EQ(state.flags, c.bit) << c.label << " of kind " << int(c.kind);
    }
    state.flags = 0x400000;
    open(FieldKind::Combo, FieldPropertiesTab::Options);
    press(on_page({}, "Check spelling"));
    EXPECT_EQ(state.flags, 0u) << "ticking Check spelling clears its bit";
}

TEST_F(DialogFrames, CombOfHoldsTheTextFieldToItsRules) {
    // Starts with two things that a comb excludes, multi-line and a password, and without a limit,
    // so each rule has something to correct.
    state.multiline = true;
    state.flags = forms::kFlagPassword;
    open(FieldKind::Text, FieldPropertiesTab::Options);
    press(on_page({}, "Comb of"));
    EXPECT_EQ(state.flags, forms::kFlagComb);
    EXPECT_FALSE(state.multiline);
    EXPECT_TRUE(state.has_max_length);
    // A comb needs a number of cells, so a field without a limit is given one of 10.
    EXPECT_EQ(state.max_length, 10u);
    // The Password box does set its bit, but comb_row is drawn after it and clears the bit again
    // before the frame ends.
    press(on_page({}, "Password"));
    EXPECT_EQ(state.flags, forms::kFlagComb) << "no password while combed";
    press(on_page({}, "Multi-line"));
    EXPECT_FALSE(state.multiline);
    // Unticks the comb first: as long as it is on, the limit cannot be removed.
    press(on_page({}, "Comb of"));
    press(on_page({}, "Limit of"));
    EXPECT_FALSE(state.has_max_length) << "without the comb the limit is free";
    EXPECT_EQ(state.max_length, 10u) << "the number is kept";
}

// A number field typed into with Ctrl and a click, as a user types a size.
TEST(PointsDragField, TypedValuesAreHeldInTheRange) {
    // One value below its range, one above, and one inside that must come through unchanged, with
    // its fraction.
    struct Case {
        const char* typed;
        double min, max, result;
    } cases[] = {{"2", 4, 14400, 4}, {"20000", -14400, 14400, 14400}, {"55.5", 4, 14400, 55.5}};
    for (const Case& c : cases) {
        testing::WidgetFrame ui{false, ImVec2(400, 200)};
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        double value = 80;
        ImVec2 centre;
        const auto frame = [&] {
            ui.frame([&] {
                points_drag_field("##side", value, c.min, c.max, 0.5f, 120.0f);
                // Measured from the item just drawn, so the test does not depend on where the
                // layout puts the field.
                const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
                centre = ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2);
            });
        };
        // The first frame only finds out where the field is; the mouse can be placed on it
        // afterwards.
        frame();
        io.MousePos = centre;
        frame();
        // Ctrl must be down in the same frame as the button, or the click would begin a drag and
        // not open the text edit.
        io.KeyCtrl = true;
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        io.KeyCtrl = false;
        // A frame with the button up ends the click before any text arrives.
        frame();
        // The text starts selected: typing replaces it.
        io.AddInputCharactersUTF8(c.typed);
        frame();
        // Enter ends the edit and applies the typed number. The frame after the release lets the
        // key come up again.
        io.KeysDown[kEnterKey] = true;
        frame();
        io.KeysDown[kEnterKey] = false;
        frame();
        // 2 is raised to the minimum of 4, 20000 is lowered to 14400, and 55.5 stays. None of them
        // may leave the starting value of 80.
        EXPECT_EQ(value, c.result) << c.typed;
    }
}

}  // namespace
}  // namespace ts::ui
