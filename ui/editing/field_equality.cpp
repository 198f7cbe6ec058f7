/*
 * Decides whether two form-field records hold the same data. The helpers tie a record's plain
 * members into tuples of references, and the public functions compare those tuples or walk two
 * lists in step. A member missing from its tuple is never compared, so a new member must be added
 * there or its changes go unnoticed.
 */
#include "ui/editing/field_equality.hpp"

#include <algorithm>
#include <tuple>

namespace ts::ui {

namespace {

auto widget_members(const forms::FieldWidget& w) {
    return std::tie(w.object, w.page, w.rect, w.appearance_state, w.on_state, w.caption, w.rotation,
                    w.hidden, w.locked, w.list_layout, w.tab_index);
}

auto action_members(const forms::FieldActions& a) {
    return std::tie(a.format, a.range, a.calculation, a.format_script, a.keystroke_script,
                    a.validate_script, a.calculate_script, a.script_events);
}

auto other_members(const forms::FormField& f) {
    // Options, actions, the button action and the widgets are left out here, since fields_equal
    // compares them with their own functions.
    return std::tie(f.name, f.kind, f.flags, f.value, f.default_value, f.max_len, f.quadding,
                    f.default_appearance, f.tooltip, f.object);
}

}  // namespace

bool widgets_equal(std::span<const forms::FieldWidget> a, std::span<const forms::FieldWidget> b) {
    // Lists of different lengths are unequal, and the same widgets in another order are too.
    return std::ranges::equal(a, b, [](const forms::FieldWidget& x, const forms::FieldWidget& y) {
        return widget_members(x) == widget_members(y);
    });
}

bool options_equal(std::span<const forms::FieldOption> a, std::span<const forms::FieldOption> b) {
    return std::ranges::equal(a, b);
}

bool actions_equal(const forms::FieldActions& a, const forms::FieldActions& b) {
    return action_members(a) == action_members(b);
}

bool tagged_attribute_equal(const std::optional<forms::ButtonAction>& a,
                            const std::optional<forms::ButtonAction>& b) {
    return a == b;
}

bool fields_equal(const forms::FormField& a, const forms::FormField& b) {
    return other_members(a) == other_members(b) && options_equal(a.options, b.options) &&
           actions_equal(a.actions, b.actions) &&
           tagged_attribute_equal(a.button_action, b.button_action) &&
           widgets_equal(a.widgets, b.widgets);
}

}  // namespace ts::ui
