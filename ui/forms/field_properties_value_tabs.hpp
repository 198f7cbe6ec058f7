#pragma once
// The Field Properties dialog's Validate and Calculate tabs: the range a
// value must fall in, and how the value is calculated from other fields.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/field_format.hpp"
#include "forms/field_property_changes.hpp"
#include "ui/forms/field_properties_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// "Field value is in range:" on a field not validated: From 0 and To 100.
void choose_range_validation(forms::FieldValidation& validation);

// "From:" and "To:", each a check box on the bound's presence and a number
// enabled while ticked; an absent bound shows 0 (From) or 100 (To) and
// starts there when ticked again.
void validation_range_row(std::optional<double>& from, std::optional<double>& to);

// "sum (+)" ... "maximum".
const char* calculation_operator_name(forms::CalcOp op);
// The operator's drop-down and "of the following fields:".
void calculation_operator_row(forms::CalcOp& op);
void calculation_operator_choices(forms::CalcOp& op);
// One check box per candidate, only the visible ones drawn; ticking
// appends the name, unticking removes every entry equal to it.
void calculation_field_checklist(std::span<const std::string> candidates,
                                 std::vector<std::string>& fields);

void validate_field_tab(FieldPropertiesState& state);
void calculate_field_tab(FieldPropertiesState& state, const ThemePalette& palette);

}  // namespace ts::ui
