// The Validate and Calculate tabs driven frame by frame: the range's bounds,
// the calculation's three kinds and the checklist of fields to combine.
#include "ui/forms/field_properties_value_tabs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/forms/testing/field_properties_frames.hpp"

namespace ts::ui {
namespace {

using forms::FieldCalculation;
using forms::FieldKind;
using forms::RangeValidation;
using testing::hash_in;

// Across the page from its left edge: inside the "To:" number.
constexpr float kToNumberX = 300.0f;

// Finds controls by their ImGui IDs and presses them through the frame driver it inherits; the
// tests then compare what the clicks left in the state.
struct ValueTabFrames : testing::FieldPropertiesFrames {
    ImGuiID control(std::string_view label) { return on_page({}, label); }
    const RangeValidation* range() const {
        return std::get_if<RangeValidation>(&state.validation.value);
    }
    ImGuiWindow* checklist() { return child_of(page(), "calc-fields"); }
    void tick(std::string_view name) {
        ImGuiWindow* list = checklist();
        ASSERT_NE(list, nullptr);
        const auto found = std::ranges::find(state.other_field_names, name);
        ASSERT_NE(found, state.other_field_names.end());
        // Rebuilds the check box's ID as the checklist makes it: the child window's ID, then the
        // row number given to PushID, then the name as the label.
        press(hash_in(hash_in(list->ID, static_cast<int>(found - state.other_field_names.begin())),
                      name));
    }
    // Ctrl and a click on the number field, as a user starts typing a
    // number, then the text and Enter.
    void type_into(ImGuiID number, const char* text) {
        const std::optional<ImVec2> at = find_item(page(), number, kToNumberX);
        ASSERT_TRUE(at) << "the field is not under the pointer's path";
        ImGuiIO& io = ImGui::GetIO();
        // Ctrl with a click turns ImGui's drag control into a text edit; the key is released
        // before typing so that the characters are not taken as shortcuts.
        io.KeyCtrl = true;
        click_at(*at);
        io.KeyCtrl = false;
        // The text starts selected: typing replaces it.
        io.AddInputCharactersUTF8(text);
        // The characters are taken in by a frame of their own before Enter ends the edit.
        frame();
        press_enter();
    }
    std::vector<std::string> chosen() const {
        const auto* simple = std::get_if<FieldCalculation::Simple>(&state.calculation.value);
        // A name no test here uses, so a comparison fails plainly when another kind of calculation
        // is in place.
        return simple ? simple->fields : std::vector<std::string>{{"not simple"}};
    }
};

TEST_F(ValueTabFrames, TheRangeStartsAtZeroToAHundredAndAnUntickedBoundRestarts) {
    open(FieldKind::Text, FieldPropertiesTab::Validate);
    press(control("Field value is in range:"));
    ASSERT_NE(range(), nullptr);
    EXPECT_EQ(*range(), (RangeValidation{0.0, 100.0}));

    // Set by hand to values other than the defaults, so that a restart at 0 or 100 can be told
    // from a bound that was kept.
    state.validation.value = RangeValidation{-5.0, 42.0};
    frame();
    press(control("To:"));
    EXPECT_EQ(*range(), (RangeValidation{-5.0, std::nullopt})) << "open at the top";
    const std::string shown = frame_text();
    EXPECT_NE(shown.find("100.00"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("42.00"), std::string::npos) << "the old bound is not kept";
    const ImGuiID to_number = on_page({}, "##range-to");
    type_into(to_number, "55");
    EXPECT_EQ(*range(), (RangeValidation{-5.0, std::nullopt})) << "the unticked bound is disabled";
    press(control("To:"));
    EXPECT_EQ(*range(), (RangeValidation{-5.0, 100.0})) << "ticked again: from 100";
    type_into(to_number, "55");
    EXPECT_EQ(*range(), (RangeValidation{-5.0, 55.0})) << "and enabled";
    // The first press unticks From and drops -5, the second ticks it again.
    press(control("From:"));
    press(control("From:"));
    EXPECT_EQ(*range(), (RangeValidation{0.0, 55.0})) << "From restarts at 0";

    press(control("Field value is not validated"));
    EXPECT_EQ(range(), nullptr);
    press(control("Field value is in range:"));
    EXPECT_EQ(*range(), (RangeValidation{0.0, 100.0})) << "starts from 0 and 100 again";
}

TEST_F(ValueTabFrames, TheChecklistKeepsTheClickOrderAndUntickingRemovesEveryEqualName) {
    state.other_field_names = {"A", "B", "C", "D"};
    open(FieldKind::Combo, FieldPropertiesTab::Calculate);
    EXPECT_EQ(checklist(), nullptr) << "no list before \"Value is the\"";
    press(control("Value is the"));
    EXPECT_EQ(state.calculation, (FieldCalculation{FieldCalculation::Simple{}})) << "sum of none";
    tick("C");
    tick("A");
    tick("B");
    EXPECT_EQ(chosen(), (std::vector<std::string>{"C", "A", "B"}));
    ASSERT_TRUE(choose(on_page({}, "##calc-op"), "average"));

    // A list read from a file may name a field twice.
    std::get<FieldCalculation::Simple>(state.calculation.value).fields = {"A", "C", "A", "B"};
    frame();
    // One click has to remove both entries named A and leave the operator chosen before as it was.
    tick("A");
    EXPECT_EQ(chosen(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(std::get<FieldCalculation::Simple>(state.calculation.value).op,
              forms::CalcOp::Average);

    press(control("Simplified field notation:"));
    EXPECT_EQ(state.calculation, (FieldCalculation{FieldCalculation::Simplified{}}));
    EXPECT_NE(frame_text().find("put \\ before spaces in names."), std::string::npos);
    // If the tab did not check which kind is already chosen, the next press would empty this.
    std::get<FieldCalculation::Simplified>(state.calculation.value).expression = "A * B";
    press(control("Simplified field notation:"));
    EXPECT_EQ(state.calculation, (FieldCalculation{FieldCalculation::Simplified{"A * B"}}))
        << "the chosen kind keeps its expression";
    // Coming back to this kind starts from an empty list and the default operator: average and the
    // names C and B went when the notation replaced them.
    press(control("Value is the"));
    EXPECT_EQ(state.calculation, (FieldCalculation{FieldCalculation::Simple{}}))
        << "the earlier choices are gone";
    press(control("Value is not calculated"));
    EXPECT_TRUE(state.calculation.is_none());
}

TEST_F(ValueTabFrames, AFormWithOnlyThisFieldShowsNoChecklist) {
    // other_field_names is left empty, so the operator row is drawn and the child window is not
    // begun.
    state.calculation.value = FieldCalculation::Simple{};
    open(FieldKind::Text, FieldPropertiesTab::Calculate);
    EXPECT_EQ(checklist(), nullptr);
    EXPECT_NE(frame_text().find("of the following fields:"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui
