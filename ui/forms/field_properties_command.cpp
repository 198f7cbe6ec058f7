/*
 * Compares the edited state of the dialog with the copy taken as it opened and gathers the
 * differences into one set of changes. A property that did not change is left unset, and with no
 * difference at all there is no command. Values are brought into range on the way, such as the
 * field's size and its alignment.
 */
#include "ui/forms/field_properties_command.hpp"

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"

namespace ts::ui {

namespace {

// Font sizes this close count as equal, so a tiny rounding difference makes no change.
constexpr double kFontSizeTolerance = 0.000001;

bool field_look_changed(const FieldPropertiesState& now, const FieldPropertiesState& before) {
    // A look that is absent now is never sent, even if there was one before; one that is new
    // always is.
    if (!now.appearance) return false;
    if (!before.appearance) return true;
    return *now.appearance != *before.appearance;
}

}  // namespace

std::optional<forms::FieldPropertyChanges> field_properties_command(
    const FieldPropertiesState& state) {
    // Without the opening copy there is nothing to compare with.
    if (!state.as_opened) return std::nullopt;
    const FieldPropertiesState& now = state;
    const FieldPropertiesState& before = *state.as_opened;
    forms::FieldPropertyChanges changes;
    // A name left as opened is no rename, even when blanks at its ends
    // would be trimmed from an edited one.
    const std::string_view trimmed = base::trim_white_space(now.name);
    // Opened as "total" and edited to " total ", the name trims back to "total" and is not sent.
    if (now.name != before.name && trimmed != before.name) changes.name = std::string(trimmed);
    if (now.tooltip != before.tooltip) changes.tooltip = now.tooltip;
    if (now.caption != before.caption)
        changes.caption = forms::WidgetCaption{now.widget_index, now.caption};
    if (now.read_only != before.read_only) changes.read_only = now.read_only;
    if (now.required != before.required) changes.required = now.required;
    if (now.multiline != before.multiline) changes.multiline = now.multiline;
    if (now.locked != before.locked) changes.locked = now.locked;
    if (now.has_max_length != before.has_max_length || now.max_length != before.max_length) {
        // A ticked limit of 0 is sent as no limit, just like an unticked one.
        changes.max_len = now.has_max_length && now.max_length != 0
                              ? std::optional<std::uint64_t>(now.max_length)
                              : std::nullopt;
    }
    if (now.options != before.options) changes.options = now.options;
    if (std::abs(now.font_size - before.font_size) > kFontSizeTolerance)
        changes.font_size = now.font_size;
    if (now.x != before.x || now.y != before.y || now.width != before.width ||
        now.height != before.height) {
        // The rectangle holds two corners, not a size: x 10 and width 50 give a right edge of 60.
        // A side that is too small grows away from x and y, which stay put.
        changes.rect =
            forms::WidgetRect{now.widget_index,
                              {now.x, now.y, now.x + std::max(now.width, kSmallestFieldSide),
                               now.y + std::max(now.height, kSmallestFieldSide)}};
    }
    if (field_look_changed(now, before)) changes.look = now.appearance;
    if (now.format != before.format) changes.format = now.format;
    if (now.validation != before.validation) changes.validation = now.validation;
    if (now.calculation != before.calculation) changes.calculation = now.calculation;
    // Each mask is compared by itself, so untouched options are not listed.
    for (const std::uint32_t mask : kFieldOptionMasks) {
        if ((now.flags & mask) != (before.flags & mask))
            changes.flag_changes.push_back({mask, (now.flags & mask) != 0});
    }
    // Clamping comes before the cast, as -1 would otherwise turn into a huge unsigned number.
    if (now.alignment != before.alignment)
        changes.alignment =
            static_cast<std::uint64_t>(std::clamp<std::int64_t>(now.alignment, 0, 2));
    if (now.default_value != before.default_value) {
        changes.default_value = now.default_value.empty()
                                    ? std::optional<std::string>()
                                    : std::optional<std::string>(now.default_value);
    }
    if (now.actions != before.actions) changes.actions = now.actions;
    // A style that is absent now is not sent.
    if (now.check_style && (!before.check_style || *now.check_style != *before.check_style))
        changes.check_style = now.check_style;
    if (now.rotation != before.rotation)
        changes.rotation = forms::WidgetRotation{now.widget_index, now.rotation};
    if (forms::field_property_changes_eq(changes, {})) return std::nullopt;
    return changes;
}

}  // namespace ts::ui
