#pragma once
// Recognising the standard AF helper calls in field scripts, and writing them
// back. Pure functions of their texts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forms/field_format.hpp"

namespace ts::forms {

// The format an AF format call (or AFSpecial_KeystrokeEx) describes; nothing
// when the script is not recognised.
std::optional<FieldFormat> parse_af_action(std::string_view script);
// The bounds of an AFRange_Validate call.
std::optional<RangeValidation> parse_range_validate(std::string_view script);
// A BVCALC ... EVCALC notation or an AFSimple_Calculate call.
std::optional<FieldCalculation> parse_calculate_action(std::string_view script);

// (format script, keystroke script); nothing for None. A Mask has an empty
// format script.
std::optional<std::pair<std::string, std::string>> format_action_script(const FieldFormat& format);
std::optional<std::string> range_validate_script(const std::optional<RangeValidation>& range);
std::optional<std::string> calculate_action_script(const FieldCalculation& calculation);
// "Price * Quantity" with each field name as an AFMakeNumber(this.getField(..).value) term.
std::string simplified_notation_script(std::string_view expression);

std::string_view calc_op_code(CalcOp op);

}  // namespace ts::forms
