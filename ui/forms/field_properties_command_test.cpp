// What OK sends: each edit of the dialog's state against the state as
// opened, and nothing for a confirmation that changed nothing.
#include "ui/forms/field_properties_command.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ts::ui {
namespace {

using forms::FieldPropertyChanges;

// A text field "form.total" opened at (100, 200), 80 by 20, size 12, no
// limit, spell-checked and scrolling, with a Solid look.
FieldPropertiesState opened_text_field() {
    // The baseline for the cases below. Each of them edits a few members of this state, so the
    // expected change sets are worked out from these numbers.
    FieldPropertiesState state;
    state.full_name = "form.total";
    state.name = "total";
    state.widget_index = 1;
    state.x = 100;
    state.y = 200;
    state.width = 80;
    state.height = 20;
    state.font_size = 12;
    state.default_value = "";
    state.appearance = forms::FieldAppearance{};
    state.check_style = std::nullopt;
    state.format.value = forms::FieldFormat::Number{2, 0, 0, "", true};
    // Must stay last: the copy is taken from the state as it is now, and a member set after this
    // call would count as the user's edit.
    keep_as_opened(state);
    return state;
}

// Takes the state by value and makes its present values the opened ones, so that what a test set
// up beforehand is not reported as an edit.
FieldPropertiesState reopened(FieldPropertiesState state) {
    keep_as_opened(state);
    return state;
}

TEST(FieldPropertiesCommand, OnlyWhatChangedIsSent) {
    struct Case {
        const char* what;
        std::function<void(FieldPropertiesState&)> edit;
        // Fills in an empty change set. Members it leaves alone must be absent from what is sent.
        std::function<void(FieldPropertyChanges&)> expected;  // none: no change set
    };
    using S = FieldPropertiesState&;
    using C = FieldPropertyChanges&;
    const std::vector<Case> cases = {
        {"nothing", [](S) {}, nullptr},
        {"height 20 to 2: the side sent is 4", [](S s) { s.height = 2; },
         [](C c) {
             // The rectangle holds edges, not sizes: 100 + 80 = 180 on the right and 200 + 4 = 204
             // at the top, as the height of 2 is raised to 4.
             c.rect = forms::WidgetRect{1, {100, 200, 180, 204}};
         }},
        {"moved left", [](S s) { s.x = 90; },
         [](C c) {
             // A move keeps the size, so both vertical edges shift by 10: 90 + 80 = 170, while the
             // top stays 200 + 20 = 220.
             c.rect = forms::WidgetRect{1, {90, 200, 170, 220}};
         }},
        {"font size by a millionth of a millionth", [](S s) { s.font_size = 12.0000001; }, nullptr},
        {"font size 12.5", [](S s) { s.font_size = 12.5; }, [](C c) { c.font_size = 12.5; }},
        {"ticked Check spelling clears the bit", [](S s) { s.flags = 0; },
         [](C c) {
             // The loop opens each case with 0x400000 set, so zeroing the flags changes this bit
             // alone. The pair is the mask and its new value.
             c.flag_changes = {{0x400000, false}};
         }},
        {"Password ticked, Scroll long text unticked: in mask order",
         [](S s) { s.flags |= 0x2000 | 0x800000; },
         [](C c) {
             // The order follows kFieldOptionMasks, where 0x800000 precedes 0x2000, and not the
             // order in which the edit names the bits.
             c.flag_changes = {{0x800000, true}, {0x2000, true}};
         }},
        {"default value from empty to a letter", [](S s) { s.default_value = "x"; },
         [](C c) { c.default_value = std::optional<std::string>("x"); }},
        {"border style Solid to Dashed sends the whole look",
         [](S s) { s.appearance->border_style = forms::BorderStyle::Dashed; },
         [](C c) {
             // The opened look was default-constructed too, so this one differs from it in the
             // border style only, yet every member of it is sent.
             forms::FieldAppearance look;
             look.border_style = forms::BorderStyle::Dashed;
             c.look = look;
         }},
        {"look unreadable now", [](S s) { s.appearance.reset(); }, nullptr},
        {"Limit of ticked with 0: remove the limit", [](S s) { s.has_max_length = true; },
         [](C c) { c.max_len = std::optional<std::uint64_t>(); }},
        {"a limit of 8", [](S s) { s.has_max_length = true, s.max_length = 8; },
         [](C c) { c.max_len = std::optional<std::uint64_t>(8); }},
        {"format away and back to the same number",
         [](S s) {
             // The comparison is by value with the opened copy, so a detour through another format
             // leaves no trace.
             s.format.value = forms::FieldFormat::Percent{};
             s.format.value = forms::FieldFormat::Number{2, 0, 0, "", true};
         },
         nullptr},
        {"another currency",
         [](S s) {
             // Only the currency text differs from the opened number format; the format is still
             // sent as a whole.
             s.format.value = forms::FieldFormat::Number{2, 0, 0, "$", true};
         },
         [](C c) {
             c.format = forms::FieldFormat{forms::FieldFormat::Number{2, 0, 0, "$", true}};
         }},
        {"renamed with blanks: the trimmed name", [](S s) { s.name = " sum\t"; },
         [](C c) { c.name = "sum"; }},
        {"the same name with blanks", [](S s) { s.name = "  total "; }, nullptr},
        {"quarter turn", [](S s) { choose_field_rotation(s, 90); },
         [](C c) {
             // The turn is about the centre (140, 210) and swaps the sides to 20 by 80: 140 ± 10
             // gives 130 and 150, 210 ± 40 gives 170 and 250.
             c.rect = forms::WidgetRect{1, {130, 170, 150, 250}};
             c.rotation = forms::WidgetRotation{1, 90};
         }},
        {"half turn", [](S s) { choose_field_rotation(s, 180); },
         [](C c) {
             // A half turn leaves the sides and the centre as they are, so no rectangle goes with
             // the rotation.
             c.rotation = forms::WidgetRotation{1, 180};
         }},
        {"tooltip, read only, locked, alignment",
         [](S s) { s.tooltip = "Sum", s.read_only = true, s.locked = true, s.alignment = 2; },
         [](C c) { c.tooltip = "Sum", c.read_only = true, c.locked = true, c.alignment = 2; }},
        {"options and an action",
         [](S s) {
             s.options = {"Red"};
             s.actions = {{forms::WidgetTrigger::Focus, {forms::FieldAction::Named{"Print"}}}};
         },
         [](C c) {
             c.options = std::vector<std::string>{"Red"};
             c.actions = std::vector<forms::TriggeredAction>{
                 {forms::WidgetTrigger::Focus, {forms::FieldAction::Named{"Print"}}}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldPropertiesState base = opened_text_field();
        base.flags = 0x400000;  // not spell-checked when opened
        // opened_text_field() has already kept a copy with other flags. Without a new copy,
        // 0x400000 would turn up as a change in every case.
        FieldPropertiesState state = reopened(base);
        c.edit(state);
        const std::optional<FieldPropertyChanges> sent = field_properties_command(state);
        // An empty std::function tests false. Calling it further down would throw, hence the
        // continue.
        if (!c.expected) {
            EXPECT_FALSE(sent);
            continue;
        }
        FieldPropertyChanges expected;
        c.expected(expected);
        // A failure here ends the whole test, not just this case, because the lines below
        // dereference the result.
        ASSERT_TRUE(sent);
        EXPECT_TRUE(forms::field_property_changes_eq(*sent, expected));
        // Compared again one by one, so that a failure prints the values of the member concerned
        // where the equality above only says false.
        EXPECT_EQ(sent->rect, expected.rect);
        EXPECT_EQ(sent->flag_changes, expected.flag_changes);
        EXPECT_EQ(sent->name, expected.name);
    }
}

TEST(FieldPropertiesCommand, NamesDefaultsAndStylesCompareAsTheyWereOpened) {
    // An old name with blanks at its ends: left alone it is no change;
    // edited, the trimmed edit is the new name.
    const struct {
        const char* edited;
        std::optional<std::string> sent;
    } names[] = {{" a ", std::nullopt}, {"a", "a"}, {" a", "a"}, {"b ", "b"}};
    // The second row matters most: "a" equals the opened " a " once that is trimmed, but the
    // opened name is compared with its blanks, so "a" is sent.
    for (const auto& n : names) {
        FieldPropertiesState blank = opened_text_field();
        blank.name = " a ";
        blank = reopened(blank);
        blank.name = n.edited;
        const auto sent = field_properties_command(blank);
        // No change set at all counts the same as a set without a name.
        EXPECT_EQ(sent ? sent->name : std::nullopt, n.sent) << '"' << n.edited << '"';
    }

    FieldPropertiesState with_default = opened_text_field();
    with_default.default_value = "Ada";
    with_default = reopened(with_default);
    with_default.default_value.clear();
    const auto cleared = field_properties_command(with_default);
    // Two levels of optional: the outer one says that the default value changed, the inner one
    // holds the new value.
    ASSERT_TRUE(cleared && cleared->default_value);
    EXPECT_FALSE(*cleared->default_value) << "an empty default removes /DV";

    FieldPropertiesState box = opened_text_field();
    box.kind = forms::FieldKind::CheckBox;
    box.check_style = forms::CheckStyle::Circle;
    box = reopened(box);
    // A check style that was there on opening is no change by itself; only a different one is
    // sent.
    EXPECT_FALSE(field_properties_command(box)) << "left with its circle";
    box.check_style = forms::CheckStyle::Cross;
    const auto crossed = field_properties_command(box);
    ASSERT_TRUE(crossed);
    EXPECT_EQ(crossed->check_style, forms::CheckStyle::Cross);

    FieldPropertiesState unopened = opened_text_field();
    // Dropping the copy leaves nothing to compare with, so even the plainly different name below
    // yields no change set.
    unopened.as_opened = nullptr;
    unopened.name = "other";
    EXPECT_FALSE(field_properties_command(unopened)) << "no copy as opened, no change";
}

}  // namespace
}  // namespace ts::ui
