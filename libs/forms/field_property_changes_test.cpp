/*
 * Checks field_property_changes_eq with a table of pairs. Each row starts from two empty change
 * sets, lets one function fill each side and states whether the results are equal. The rows
 * concentrate on what is easily confused: absent against cleared, removed against unchanged, and
 * how NaN and signed zero behave at different depths.
 */
#include "forms/field_property_changes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ts::forms {
namespace {

TEST(FieldPropertyChangesEq, PresenceAndValuesDecide) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sides are stored as functions, not as ready change sets, so a row shows just the members
    // it touches.
    struct Case {
        std::string name;
        std::function<void(FieldPropertyChanges&)> a;
        std::function<void(FieldPropertyChanges&)> b;
        bool equal;
    };
    // A patch in which the border colour is the sole difference, so a row's result depends on
    // which PatchColour alternative is held and on its value.
    auto patch_with = [](PatchColour colour) {
        AppearancePatch patch;
        patch.border_colour = colour;
        return patch;
    };
    const Case cases[] = {
        {"all unchanged", [](auto&) {}, [](auto&) {}, true},
        {"empty tooltip is not absent", [](auto& c) { c.tooltip = ""; }, [](auto&) {}, false},
        {"max_len cleared is not absent",
         [](auto& c) { c.max_len = std::optional<std::uint64_t>{}; }, [](auto&) {}, false},
        {"default cleared is not absent",
         [](auto& c) { c.default_value = std::optional<std::string>{}; }, [](auto&) {}, false},
        {"patch colour removed is not unchanged",
         [&](auto& c) { c.appearance_patch = patch_with(ColourRemoved{}); },
         [&](auto& c) { c.appearance_patch = patch_with(ColourUnchanged{}); }, false},
        {"patch colours compare by value",
         [&](auto& c) {
             c.appearance_patch = patch_with(Rgb{1, 0, 0});
         },
         [&](auto& c) {
             c.appearance_patch = patch_with(Rgb{1, 0, 0});
         },
         true},
        {"flag change lists compare by length",
         [](auto& c) {
             // Setting the same bit twice has the same effect as setting it once, yet the sets
             // differ: the comparison is of the lists, not of their outcome.
             c.flag_changes = {{4096, true}};
         },
         [](auto& c) {
             c.flag_changes = {{4096, true}, {4096, true}};
         },
         false},
        {"zero equals minus zero", [](auto& c) { c.font_size = 0.0; },
         [](auto& c) { c.font_size = -0.0; }, true},
        {"NaN equals nothing", [&](auto& c) { c.font_size = nan; },
         [&](auto& c) { c.font_size = nan; }, false},
        {"NaN inside a look",
         [&](auto& c) {
             // The NaN sits two levels down, in a colour inside a look, and still has to make the
             // sets unequal through the defaulted comparisons of the nested types.
             c.look = FieldAppearance{};
             c.look->text_colour.red = nan;
         },
         [&](auto& c) {
             c.look = FieldAppearance{};
             c.look->text_colour.red = nan;
         },
         false},
        {"NaN range bound",
         [&](auto& c) {
             // Both sides are built alike, so the NaN bound alone makes them unequal. It is
             // reached through an optional and a variant.
             c.validation = FieldValidation{RangeValidation{nan, 1}};
         },
         [&](auto& c) {
             c.validation = FieldValidation{RangeValidation{nan, 1}};
         },
         false},
        {"not validated differs from an open range",
         [](auto& c) { c.validation = FieldValidation{}; },
         [](auto& c) { c.validation = FieldValidation{RangeValidation{}}; }, false},
        {"actions compare trigger and action",
         [](auto& c) {
             // Both sides go to the same target; the trigger alone tells them apart.
             c.actions = std::vector<TriggeredAction>{
                 {WidgetTrigger::Focus, FieldAction{FieldAction::GoTo{1}}}};
         },
         [](auto& c) {
             c.actions = std::vector<TriggeredAction>{
                 {WidgetTrigger::Blur, FieldAction{FieldAction::GoTo{1}}}};
         },
         false},
        {"calculations compare field lists",
         [](auto& c) {
             // The operation is the same on both sides and one field list is a prefix of the
             // other.
             c.calculation = FieldCalculation{FieldCalculation::Simple{CalcOp::Sum, {"a"}}};
         },
         [](auto& c) {
             c.calculation = FieldCalculation{FieldCalculation::Simple{CalcOp::Sum, {"a", "b"}}};
         },
         false},
        {"rotation by widget",
         [](auto& c) {
             // The angle is equal and the widget index differs, so the index must take part in the
             // comparison.
             c.rotation = WidgetRotation{0, 90};
         },
         [](auto& c) {
             c.rotation = WidgetRotation{1, 90};
         },
         false},
    };
    // Every row is compared in both directions, since an equality that depended on the order of
    // its arguments would pass a one-way check.
    for (const Case& c : cases) {
        FieldPropertyChanges a;
        FieldPropertyChanges b;
        c.a(a);
        c.b(b);
        EXPECT_EQ(field_property_changes_eq(a, b), c.equal) << c.name;
        EXPECT_EQ(field_property_changes_eq(b, a), c.equal) << c.name;
    }
}

}  // namespace
}  // namespace ts::forms
