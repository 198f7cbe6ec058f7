#pragma once
// What a field's display format and range make of its values: the text shown
// for a stored value, and the checks a typed entry must pass.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "forms/field_format.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The display text of a stored value; what does not read under the format
// is shown unchanged.
std::string apply_field_format(const FieldFormat& format, std::string_view value);

// The text to store for what the user typed, or the refusal naming the
// field by `field_name`.
std::expected<std::string, FormError> check_field_format(const FieldFormat& format,
                                                         std::string_view field_name,
                                                         std::string_view text);

// The message refusing a number outside the bounds; nothing when it passes.
std::optional<std::string> check_range(const std::optional<RangeValidation>& range,
                                       std::string_view text);

}  // namespace ts::forms
