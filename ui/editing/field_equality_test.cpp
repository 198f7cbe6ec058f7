// Which form fields an edit changed: the equality of field records and the
// walk that pairs the fields before and after an edit by name.
#include "ui/editing/field_equality.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/editing/edit_copies.hpp"
#include "ui/editing/edit_redraw.hpp"

namespace ts::ui {
namespace {

// The box is 10 by 10 with its lower edge at 0, so widgets made here differ only in page and x.
forms::FieldWidget widget(std::size_t page, double x) {
    forms::FieldWidget w;
    w.page = page;
    w.rect = {x, 0, x + 10, 10};
    return w;
}

forms::FormField field(std::string name, std::vector<forms::FieldWidget> widgets,
                       std::string value = "") {
    forms::FormField f;
    f.name = std::move(name);
    f.widgets = std::move(widgets);
    // An empty value leaves the field's value as a new record has it, so fields made without one
    // count as having no value.
    if (!value.empty()) f.value = {std::move(value)};
    return f;
}

// Each case changes a fresh copy of the base in one way, so an unequal result can be laid to that
// single member. Setting the tooltip to an empty text also counts as a change, because the base
// has no tooltip.
TEST(FieldEquality, EveryAttributeCountsAndNumbersCompareNumerically) {
    const forms::FormField base = field("a", {widget(0, 1), widget(1, 2)}, "v");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        void (*change)(forms::FormField&);
        bool equal;
    } cases[] = {
        {"a copy", [](forms::FormField&) {}, true},
        {"minus zero for zero", [](forms::FormField& f) { f.widgets[0].rect[1] = -0.0; }, true},
        {"widgets swapped", [](forms::FormField& f) { std::swap(f.widgets[0], f.widgets[1]); },
         false},
        {"a widget hidden", [](forms::FormField& f) { f.widgets[1].hidden = true; }, false},
        {"another value", [](forms::FormField& f) { f.value = {"w"}; }, false},
        {"an option added",
         [](forms::FormField& f) {
             f.options.push_back({"x", "X"});
         },
         false},
        {"a kept script", [](forms::FormField& f) { f.actions.validate_script = "1"; }, false},
        {"a button action",
         [](forms::FormField& f) {
             f.button_action = forms::ButtonAction{forms::ButtonAction::Named{"x"}};
         },
         false},
        {"a tooltip", [](forms::FormField& f) { f.tooltip = ""; }, false},
    };
    for (const auto& c : cases) {
        forms::FormField changed = base;
        c.change(changed);
        EXPECT_EQ(fields_equal(base, changed), c.equal) << c.what;
    }
    forms::FormField with_nan = base;
    with_nan.widgets[0].rect[0] = nan;
    EXPECT_FALSE(fields_equal(with_nan, with_nan)) << "a NaN equals nothing, not even itself";
    // Both actions carry the same text "x", so only their kind can tell them apart.
    EXPECT_FALSE(tagged_attribute_equal(forms::ButtonAction{forms::ButtonAction::Named{"x"}},
                                        forms::ButtonAction{forms::ButtonAction::Uri{"x"}}));
    EXPECT_TRUE(tagged_attribute_equal(std::nullopt, std::nullopt));
}

// Fields are paired by name. The moved field gives its old page 1 and its new page 4, the gone one
// its page 3, and the new one both of its pages, 5 and 6. Page 0 is missing because its only field
// is unchanged.
TEST(ChangedFields, NewChangedAndGoneFieldsGiveTheirPagesBeforeAndAfter) {
    const std::vector<forms::FormField> before = {
        field("same", {widget(0, 0)}, "x"),     field("moved", {widget(1, 0)}),
        field("filled", {widget(2, 0)}, "old"), field("gone", {widget(3, 0)}),
        field("restyled", {widget(7, 0)}, "v"),
    };
    std::vector<forms::FormField> after = {
        field("same", {widget(0, 0)}, "x"),     field("moved", {widget(4, 0)}),
        field("filled", {widget(2, 0)}, "new"), field("new", {widget(5, 0), widget(6, 0)}),
        field("restyled", {widget(7, 0)}, "v"),
    };
    // The last field is "restyled", so that entry must stay at the end of the list. Its value
    // stays "v": its page 7 is reported but its name is not.
    after.back().widgets[0].rotation = 90;
    const FieldChanges changes = changed_fields(before, after);
    EXPECT_EQ(changes.pages, (std::set<std::uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(changes.names, (std::set<std::string>{"filled", "new"}))
        << "only new fields and changed values are named";

    // With nothing before, all five fields are new, so each gives its name and its page, page 0
    // included.
    const FieldChanges from_nothing = changed_fields({}, before);
    EXPECT_EQ(from_nothing.pages, (std::set<std::uint64_t>{0, 1, 2, 3, 7}));
    EXPECT_EQ(from_nothing.names.size(), before.size());
}

TEST(EditCopies, ABatchCopyIsIndependentAndPayloadBytesAreShared) {
    const cos::SharedBytes picture = cos::share_bytes({1, 2, 3});
    const engine::DocumentEdit original = engine::edits::Batch{
        "Both",
        {engine::edits::SetInfo{"Title", "x"}, engine::edits::AddImage{{}, "p.png", picture, 0}}};
    engine::DocumentEdit copy = clone_document_edit(original);
    // A reference into the copy, so the write below changes the copy's own list of edits. The
    // original is read afterwards and must still say "x".
    auto& members = std::get<engine::edits::Batch>(copy.kind).edits;
    ASSERT_EQ(members.size(), 2u);
    std::get<engine::edits::SetInfo>(members[0].kind).value = "changed";
    const auto& kept = original.as<engine::edits::Batch>()->edits;
    EXPECT_EQ(kept[0].as<engine::edits::SetInfo>()->value, "x");
    // Comparing the addresses, not the contents, is what tells a shared picture from an equal
    // duplicate.
    EXPECT_EQ(members[1].as<engine::edits::AddImage>()->image.get(), picture.get())
        << "the picture is shared, not duplicated";
}

}  // namespace
}  // namespace ts::ui
