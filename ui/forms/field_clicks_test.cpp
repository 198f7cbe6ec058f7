/*
 * Checks the outcome of clicks on form widgets and the names a reset button reaches. The helpers
 * build small fields and unpack the outcome variant, so that each expectation compares a plain
 * notice text or an optional value. List rows and picks run from tables against one six-option
 * list.
 */
#include "ui/forms/field_clicks.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/forms/button_actions.hpp"

namespace ts::ui {
namespace {

using forms::FieldKind;
using forms::FormField;
using O = FieldClickOutcome;

// The single widget is 60 wide and 58 high; the fractions in the list test are worked out from
// that height.
FormField field(FieldKind kind, std::vector<std::string> value = {}, std::uint32_t flags = 0) {
    FormField f;
    f.name = "f";
    f.kind = kind;
    f.value = std::move(value);
    f.flags = flags;
    f.widgets.resize(1);
    f.widgets[0].rect = {0, 0, 60, 58};
    return f;
}

FormField list(std::vector<std::string> value, std::uint32_t flags = 0) {
    FormField f = field(FieldKind::List, std::move(value), flags);
    for (const char* o : {"o0", "o1", "o2", "o3", "o4", "o5"}) f.options.push_back({o, o});
    return f;
}

std::string notice(const O& outcome) {
    const auto* n = std::get_if<O::Notice>(&outcome.value);
    // "-" stands for an outcome that is not a notice, so a wrong outcome fails the text comparison
    // instead of throwing.
    return n ? n->text : "-";
}

std::optional<forms::FieldValue> filled(const O& outcome) {
    const auto* fill = std::get_if<O::Fill>(&outcome.value);
    // An empty result means the click stored nothing, whichever other outcome it was.
    return fill ? std::optional(fill->value) : std::nullopt;
}

forms::FieldValue choice(std::vector<std::string> c) {
    return {forms::FieldValue::Choice{std::move(c)}};
}
forms::FieldValue radio(std::optional<std::string> r) { return {forms::FieldValue::Radio{r}}; }

TEST(FieldClick, NoticesComeBeforeAnyChange) {
    EXPECT_EQ(notice(field_click(field(FieldKind::CheckBox), 0, false, {})), kFillRefusedNotice);
    // The empty click `{}` has from_top 0 and no modifiers, which is enough for kinds that ignore
    // the position.
    EXPECT_EQ(notice(field_click(field(FieldKind::Text, {}, forms::kFlagReadOnly), 0, true, {})),
              kReadOnlyNotice);
    EXPECT_EQ(notice(field_click(field(FieldKind::PushButton), 0, true, {})), kNoActionNotice);
    FormField button = field(FieldKind::PushButton);
    button.button_action = forms::ButtonAction{forms::ButtonAction::Named{"NextPage"}};
    EXPECT_TRUE(std::holds_alternative<O::RunButton>(field_click(button, 0, true, {}).value));
    // The same button that ran its action above is refused once filling is not allowed, which
    // fixes the order of the two checks.
    EXPECT_EQ(notice(field_click(button, 0, false, {})), kFillRefusedNotice);
}

TEST(FieldClick, CheckBoxesAndRadioButtonsToggle) {
    EXPECT_EQ(filled(field_click(field(FieldKind::CheckBox), 0, true, {})),
              forms::FieldValue{forms::FieldValue::Check{true}});
    EXPECT_EQ(filled(field_click(field(FieldKind::CheckBox, {"Yes"}), 0, true, {})),
              forms::FieldValue{forms::FieldValue::Check{false}});
    // The group holds "a". Widget 1 moves the choice to "b", widget 0 clears it, and with
    // kFlagNoToggleToOff set that second click yields no value.
    FormField group = field(FieldKind::Radio, {"a"});
    group.widgets.resize(2);
    group.widgets[0].on_state = "a";
    group.widgets[1].on_state = "b";
    EXPECT_EQ(filled(field_click(group, 1, true, {})), radio("b"));
    EXPECT_EQ(filled(field_click(group, 0, true, {})), radio(std::nullopt));
    group.flags = forms::kFlagNoToggleToOff;
    EXPECT_FALSE(filled(field_click(group, 0, true, {})));
}

TEST(FieldClick, ListRowsFollowTheDefaultMetricsAndTheModifiers) {
    // 58 units high: floor((58 - 2) / 13.8) = 4 rows.
    const struct {
        double from_top;
        std::optional<std::size_t> row;
    } rows[] = {
        {2.0 / 58, 0}, {1.0 / 58, std::nullopt}, {(2 + 13.8 * 3.5) / 58, 3}, {NAN, std::nullopt}};
    for (const auto& r : rows)
        EXPECT_EQ(list_row_at(list({}), list({}).widgets[0], r.from_top), r.row) << r.from_top;
    // The selection below the four rows scrolls them: o5 selected shows o2 to o5.
    EXPECT_EQ(list_row_at(list({"o5"}), list({}).widgets[0], 2.0 / 58), 2u);

    const std::uint32_t multi = forms::kFlagMultiSelect;
    // Each case picks option 3, "o3", so the results differ only by the starting values, the flag
    // and the modifiers.
    const struct {
        FormField field;
        bool ctrl, shift;
        std::vector<std::string> values;
    } picks[] = {
        {list({"o1"}), false, false, {"o3"}},
        {list({"o1"}, multi), true, false, {"o1", "o3"}},
        {list({"o1", "o3"}, multi), true, false, {"o1"}},
        {list({"o1"}, multi), false, true, {"o1", "o2", "o3"}},
        {list({"o1"}), true, false, {"o3"}},  // Ctrl without multi-select: just the row
    };
    for (const auto& p : picks)
        EXPECT_EQ(picked_list_values(p.field, 3, p.ctrl, p.shift), p.values);
    // The whole path through field_click: the first row of an empty selection gives "o0", and the
    // same click with "o0" already held gives no edit.
    EXPECT_EQ(filled(field_click(list({}), 0, true, {2.0 / 58})), choice({"o0"}));
    EXPECT_FALSE(filled(field_click(list({"o0"}), 0, true, {2.0 / 58}))) << "no change, no edit";
}

TEST(ResetFormNames, PartialNamesReachTheirBranchAndExcludeFlips) {
    // "pc" begins with the letter "p" but is not under the branch "p", so it shows that names are
    // matched by whole dotted parts and not by prefix.
    std::vector<FormField> fields(3);
    fields[0].name = "p.c";
    fields[1].name = "p.d";
    fields[2].name = "pc";
    using R = forms::ButtonAction::ResetForm;
    EXPECT_FALSE(reset_form_names(R{{}, false}, fields)) << "no list: every field";
    // A bare last part is enough to reach "p.c".
    EXPECT_EQ(reset_form_names(R{{"c"}, false}, fields), (std::vector<std::string>{"p.c"}));
    EXPECT_EQ(reset_form_names(R{{"p"}, false}, fields), (std::vector<std::string>{"p.c", "p.d"}));
    // With exclude set the list names what to leave alone, so only the field outside the branch
    // remains.
    EXPECT_EQ(reset_form_names(R{{"p"}, true}, fields), (std::vector<std::string>{"pc"}));
}

}  // namespace
}  // namespace ts::ui
