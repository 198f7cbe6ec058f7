#include "forms/field_property_changes.hpp"

#include <tuple>

namespace ts::forms {

namespace {

// The members in declaration order; built-in double comparison gives the
// NaN and signed-zero rules.
auto members(const FieldPropertyChanges& c) {
    return std::tie(c.name, c.tooltip, c.caption, c.read_only, c.required, c.multiline, c.max_len,
                    c.options, c.font_size, c.rect, c.look, c.appearance_patch, c.format,
                    c.validation, c.calculation, c.flag_changes, c.alignment, c.default_value,
                    c.locked, c.actions, c.check_style, c.rotation);
}

}  // namespace

bool field_property_changes_eq(const FieldPropertyChanges& a, const FieldPropertyChanges& b) {
    return members(a) == members(b);
}

}  // namespace ts::forms
