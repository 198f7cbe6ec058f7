/*
 * Decides what a click on a form widget leads to, without changing the field itself. field_click
 * first turns away refused and read-only fields with a notice, then chooses an outcome by field
 * kind. Check boxes and radio buttons get their new value from toggled_value. A list box goes
 * through list_row_at, which turns the pointer height into an option index, and then
 * picked_list_values, which merges that option into the selection according to the modifiers.
 */
#include "ui/forms/field_clicks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/appearance_basics.hpp"

namespace ts::ui {

namespace {

using forms::FieldKind;
using Outcome = FieldClickOutcome;

bool read_only(const forms::FormField& field) { return (field.flags & forms::kFlagReadOnly) != 0; }

// With duplicate export values the first option wins.
std::optional<std::size_t> option_of(const forms::FormField& field, const std::string& value) {
    for (std::size_t i = 0; i < field.options.size(); ++i)
        if (field.options[i].export_value == value) return i;
    return std::nullopt;
}

// Default list metrics when the widget's own are unknown (PDF units).
constexpr double kDefaultInset = 2.0;
constexpr double kDefaultRowHeight = 13.8;

}  // namespace

std::optional<forms::FieldValue> toggled_value(const forms::FormField& field,
                                               std::size_t widget_index) {
    // A check box counts as on when it holds any value, so an empty value turns it on and "Yes"
    // turns it off.
    if (field.kind == FieldKind::CheckBox)
        return forms::FieldValue{forms::FieldValue::Check{field.value.empty()}};
    if (field.kind != FieldKind::Radio || widget_index >= field.widgets.size()) return std::nullopt;
    const std::optional<std::string>& own = field.widgets[widget_index].on_state;
    const bool has_value = !field.value.empty();
    const forms::FieldValue off{forms::FieldValue::Radio{std::nullopt}};
    // A widget with no on state of its own has nothing to select, so it can only clear the group's
    // present value.
    if (!own) return has_value ? std::optional(off) : std::nullopt;
    if (has_value && field.value.front() == *own) {
        // With this flag, a click on the button already selected changes nothing, so the group
        // keeps a choice.
        if ((field.flags & forms::kFlagNoToggleToOff) != 0) return std::nullopt;
        return off;
    }
    return forms::FieldValue{forms::FieldValue::Radio{*own}};
}

std::optional<std::size_t> list_row_at(const forms::FormField& field,
                                       const forms::FieldWidget& widget, double from_top) {
    // A quarter turn swaps the sides, so the shown height is then the rectangle's width.
    const bool sideways = widget.rotation == 90 || widget.rotation == 270;
    const double height =
        std::max(sideways ? widget.rect[2] - widget.rect[0] : widget.rect[3] - widget.rect[1], 1.0);
    double inset = kDefaultInset;
    double row_height = kDefaultRowHeight;
    std::size_t scroll_top = 0;
    if (widget.list_layout) {
        inset = widget.list_layout->inset;
        row_height = widget.list_layout->row_height;
        scroll_top = static_cast<std::size_t>(widget.list_layout->top_index);
    }
    // At least one row counts as visible, even in a widget too low for it. The cap of 10000 is
    // applied before the conversion to an integer, and a quotient that is NaN fails the comparison
    // and leaves 1.
    std::size_t rows = 1;
    if (row_height > 0) {
        const double quotient = std::floor((height - inset) / row_height);
        if (quotient >= 1) rows = static_cast<std::size_t>(std::min(quotient, 10000.0));
    }
    // Values that match no option are left out, as they have no row to bring into view.
    std::vector<std::size_t> selected;
    for (const std::string& value : field.value)
        if (const auto index = option_of(field, value)) selected.push_back(*index);
    const std::size_t top =
        forms::list_box_top_index(scroll_top, selected, rows, field.options.size()).first;
    const double down = from_top * height;
    // A non-finite position has to be rejected before the cast below, because converting it to an
    // integer is undefined. The strip above the inset belongs to no row.
    if (!std::isfinite(down) || row_height <= 0 || down < inset) return std::nullopt;
    // In a widget 58 high with the default metrics, a click 20 down gives floor(18 / 13.8) = row
    // 1, which is option 3 when the list starts at option 2.
    const double row = std::floor((down - inset) / row_height);
    if (row >= 1000000) return std::nullopt;
    const std::size_t picked = top + static_cast<std::size_t>(row);
    // The first comparison catches a sum that wrapped around, the second a click below the last
    // option.
    if (picked < top || picked >= field.options.size()) return std::nullopt;
    return picked;
}

// The caller must pass a `picked` below options.size(), as it is used as an index unchecked. Ctrl
// is tested before Shift and so wins when both are held; without multi-select neither counts.
std::vector<std::string> picked_list_values(const forms::FormField& field, std::size_t picked,
                                            bool ctrl, bool shift) {
    const std::string& value = field.options[picked].export_value;
    const bool multi = (field.flags & forms::kFlagMultiSelect) != 0;
    if (multi && ctrl) {
        std::vector<std::string> values = field.value;
        const auto present = std::ranges::find(values, value);
        if (present != values.end())
            values.erase(present);
        else
            values.push_back(value);
        return values;
    }
    if (multi && shift && !field.value.empty()) {
        // The range runs from the last value held to the picked row, in either direction. If that
        // value is not an option, the picked row is its own anchor and is selected alone.
        const std::size_t anchor = option_of(field, field.value.back()).value_or(picked);
        std::vector<std::string> values;
        for (std::size_t i = std::min(anchor, picked); i <= std::max(anchor, picked); ++i)
            values.push_back(field.options[i].export_value);
        return values;
    }
    return {value};
}

FieldClickOutcome field_click(const forms::FormField& field, std::size_t widget_index,
                              bool fill_allowed, const FieldClick& click) {
    // The permission comes before everything else, so it also holds back push buttons that would
    // only run an action.
    if (!fill_allowed) return {Outcome::Notice{kFillRefusedNotice}};
    if (read_only(field)) return {Outcome::Notice{kReadOnlyNotice}};
    switch (field.kind) {
        case FieldKind::PushButton:
            if (!field.button_action) return {Outcome::Notice{kNoActionNotice}};
            return {Outcome::RunButton{*field.button_action}};
        case FieldKind::Text:
            return {Outcome::OpenText{}};
        case FieldKind::CheckBox:
        case FieldKind::Radio:
            if (auto value = toggled_value(field, widget_index)) return {Outcome::Fill{*value}};
            return {Outcome::Nothing{}};
        case FieldKind::Combo:
            return {Outcome::OpenChoices{}};
        case FieldKind::List: {
            if (widget_index >= field.widgets.size()) return {Outcome::Nothing{}};
            const auto picked = list_row_at(field, field.widgets[widget_index], click.from_top);
            if (!picked) return {Outcome::Nothing{}};
            std::vector<std::string> values =
                picked_list_values(field, *picked, click.ctrl, click.shift);
            // Picking what is already selected must not produce an edit.
            if (values == field.value) return {Outcome::Nothing{}};
            return {Outcome::Fill{forms::FieldValue{forms::FieldValue::Choice{std::move(values)}}}};
        }
        case FieldKind::Signature:
            return {Outcome::Sign{}};
    }
    return {Outcome::Nothing{}};
}

}  // namespace ts::ui
