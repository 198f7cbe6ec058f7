// The dialog's state: what it reads of a field, which tabs a kind shows,
// and the rules of rotation, new items and combs.
#include "ui/forms/field_properties_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace ts::ui {
namespace {

using forms::FieldKind;

// Two widgets split the facts: widget 1 has the rectangle, rotation, caption and on state, while
// only widget 0 is locked. A state built for widget 1 therefore shows which members follow the
// widget asked for and which are gathered from the whole field.
forms::FormField address_street() {
    forms::FormField field;
    field.name = "address.street";
    field.kind = FieldKind::Text;
    field.flags = forms::kFlagRequired | forms::kFlagMultiline | 0x400000;
    field.tooltip = "Street";
    field.max_len = 30;
    field.quadding = 2;
    // Two entries, so the test can see that only the first one reaches the state.
    field.default_value = {"Main", "ignored"};
    // The number before Tf is the size, which the state must give back as 9.5.
    field.default_appearance = "/Helv 9.5 Tf 0 g";
    // Export value and shown text differ here, so reading the wrong one of the pair would fail.
    field.options = {{"r", "Red"}, {"g", "Green"}};
    field.actions.range = forms::RangeValidation{0, 10};
    field.widgets.resize(2);
    // The rectangle is two corners, left, bottom, right, top: the width expected is 110 - 10 = 100
    // and the height 45 - 20 = 25.
    field.widgets[1].rect = {10, 20, 110, 45};
    field.widgets[1].rotation = 90;
    field.widgets[1].caption = "Go";
    field.widgets[1].on_state = "Yes";
    field.widgets[0].locked = true;
    return field;
}

TEST(FieldPropertiesState, BuiltFromTheFieldAndTheWidgetAsked) {
    const FieldPropertiesState state = build_field_properties_state(address_street(), 1);
    EXPECT_EQ(state.full_name, "address.street");
    EXPECT_EQ(state.name, "street");
    EXPECT_EQ(state.tooltip, "Street");
    EXPECT_FALSE(state.read_only);
    EXPECT_TRUE(state.required);
    EXPECT_TRUE(state.multiline);
    EXPECT_TRUE(state.has_max_length);
    EXPECT_EQ(state.max_length, 30u);
    EXPECT_EQ(state.alignment, 2);
    EXPECT_EQ(state.default_value, "Main");
    EXPECT_EQ(state.font_size, 9.5);
    EXPECT_EQ(state.options, (std::vector<std::string>{"Red", "Green"})) << "the shown texts";
    EXPECT_EQ((std::array{state.x, state.y, state.width, state.height}),
              (std::array<double, 4>{10, 20, 100, 25}));
    EXPECT_EQ(state.rotation, 90u);
    EXPECT_EQ(state.caption, "Go");
    EXPECT_EQ(state.on_state_name, "Yes");
    EXPECT_TRUE(state.locked) << "any widget locked";
    EXPECT_EQ(state.validation.value,
              (decltype(state.validation.value){forms::RangeValidation{0, 10}}));
    EXPECT_EQ(state.tab, FieldPropertiesTab::General);
    ASSERT_TRUE(state.as_opened);
    EXPECT_FALSE(state.as_opened->as_opened) << "the copy holds no copy";
    EXPECT_EQ(state.as_opened->name, "street");

    // The field has widgets 0 and 1, so 7 asks for one that is not there; the result must be
    // zeros, not a read past the vector.
    const FieldPropertiesState missing = build_field_properties_state(address_street(), 7);
    EXPECT_EQ(
        (std::array{missing.x, missing.y, missing.width, missing.height, double(missing.rotation)}),
        (std::array<double, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(missing.caption, "");

    // The partial name is what follows the last dot: nothing for "a.", and the whole name when
    // there is no dot.
    forms::FormField trailing = address_street();
    trailing.name = "a.";
    EXPECT_EQ(build_field_properties_state(trailing, 0).name, "");
    trailing.name = "plain";
    EXPECT_EQ(build_field_properties_state(trailing, 0).name, "plain");
}

TEST(FieldPropertiesState, ACloneOwnsItsCopyAsOpened) {
    FieldPropertiesState state = build_field_properties_state(address_street(), 1);
    // Edited after the copy as opened was taken, so the two names differ: the clone has to carry
    // "edited" itself and "street" in its own copy.
    state.name = "edited";
    const FieldPropertiesState copy = clone_field_properties_state(state);
    EXPECT_EQ(copy.name, "edited");
    ASSERT_TRUE(copy.as_opened);
    EXPECT_NE(copy.as_opened.get(), state.as_opened.get());
    EXPECT_EQ(copy.as_opened->name, "street");
}

TEST(FieldPropertiesState, TabsByKind) {
    using T = FieldPropertiesTab;
    const std::vector<T> common{T::General, T::Appearance, T::Position};
    for (const FieldKind kind :
         {FieldKind::Text, FieldKind::CheckBox, FieldKind::Radio, FieldKind::PushButton,
          FieldKind::Combo, FieldKind::List, FieldKind::Signature}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::vector<T> tabs;
        for (const auto& [tab, label] : field_properties_tabs(kind)) tabs.push_back(tab);
        // std::equal below reads three elements from tabs, so a shorter list has to stop the test
        // first.
        ASSERT_GE(tabs.size(), 3u);
        EXPECT_TRUE(std::equal(common.begin(), common.end(), tabs.begin()));
        EXPECT_EQ(std::ranges::count(tabs, T::Options), kind == FieldKind::Signature ? 0 : 1);
        // Format, Validate and Calculate stand or fall together: once each for Text and Combo,
        // absent for the other five kinds.
        const int scripted = kind == FieldKind::Text || kind == FieldKind::Combo ? 1 : 0;
        for (const T tab : {T::Format, T::Validate, T::Calculate})
            EXPECT_EQ(std::ranges::count(tabs, tab), scripted) << static_cast<int>(tab);
        EXPECT_EQ(tabs.back(), T::Actions) << "every kind has actions";
        // Works because the enumerators are numbered in display order; Actions has the highest
        // number, so it also sorts last.
        EXPECT_TRUE(std::ranges::is_sorted(tabs));
    }
    EXPECT_STREQ(field_properties_title(FieldKind::Combo), "Dropdown Properties");
    EXPECT_STREQ(field_properties_title(FieldKind::Signature), "Digital Signature Properties");
}

// The 80 by 20 rectangle at (100, 200) has its centre at (140, 210). With the sides swapped to 20
// by 80 the corner becomes 140 - 10 = 130 and 210 - 40 = 170. A step of 90 or 270 degrees swaps
// the sides; a step of 180 or none leaves the rectangle alone.
TEST(FieldPropertiesState, RotationTurnsTheRectangleOnAQuarterTurnOnly) {
    struct Case {
        std::uint32_t from, to;
        std::array<double, 4> rect;  // x, y, width, height after
    } cases[] = {
        {0, 90, {130, 170, 20, 80}},  {90, 270, {100, 200, 80, 20}}, {0, 180, {100, 200, 80, 20}},
        {270, 0, {130, 170, 20, 80}}, {90, 90, {100, 200, 80, 20}},
    };
    for (const Case& c : cases) {
        FieldPropertiesState state;
        state.x = 100, state.y = 200, state.width = 80, state.height = 20;
        state.rotation = c.from;
        choose_field_rotation(state, c.to);
        EXPECT_EQ(state.rotation, c.to);
        EXPECT_EQ((std::array{state.x, state.y, state.width, state.height}), c.rect)
            << c.from << " to " << c.to;
    }
}

TEST(FieldPropertiesState, NewItemsAreTrimmedAndBlankOnesStay) {
    std::vector<std::string> items;
    std::string typed = "  Red\t";
    EXPECT_TRUE(add_choice_item(items, typed));
    EXPECT_EQ(typed, "");
    typed = "   ";
    EXPECT_FALSE(add_choice_item(items, typed));
    EXPECT_EQ(typed, "   ") << "blanks stay in the edit";
    typed = "Red";
    EXPECT_TRUE(add_choice_item(items, typed));
    EXPECT_EQ(items, (std::vector<std::string>{"Red", "Red"})) << "duplicates are allowed";
}

// The first case breaks all the comb's rules at once, and its extra bit 1 shows that unrelated
// flags survive. The second already obeys them, so its limit of 6 stays instead of becoming 10.
// The third has no comb bit, so nothing changes, not even a password that is multi-line.
TEST(FieldPropertiesState, ACombIsLimitedSingleLineAndNoPassword) {
    struct Case {
        std::uint32_t flags;
        std::uint64_t limit;
        bool multiline, has_limit;
        std::uint32_t flags_after;
        std::uint64_t limit_after;
        bool multiline_after, has_limit_after;
    } cases[] = {
        {forms::kFlagComb | forms::kFlagPassword | forms::kFlagFileSelect | 1, 0, true, false,
         forms::kFlagComb | 1, 10, false, true},
        {forms::kFlagComb, 6, false, true, forms::kFlagComb, 6, false, true},
        {forms::kFlagPassword, 0, true, false, forms::kFlagPassword, 0, true, false},
    };
    for (const Case& c : cases) {
        std::uint32_t flags = c.flags;
        std::uint64_t limit = c.limit;
        bool multiline = c.multiline, has_limit = c.has_limit;
        keep_comb_rules(multiline, has_limit, limit, flags);
        EXPECT_EQ(flags, c.flags_after) << c.flags;
        EXPECT_EQ(limit, c.limit_after) << c.flags;
        EXPECT_EQ(multiline, c.multiline_after) << c.flags;
        EXPECT_EQ(has_limit, c.has_limit_after) << c.flags;
    }
}

}  // namespace
}  // namespace ts::ui
