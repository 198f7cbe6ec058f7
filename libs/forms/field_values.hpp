#pragma once
// What happens around storing a value: the widgets' text appearances, the
// custom keystroke and validate scripts a typed value must pass, and
// applying the field changes that script runs report.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/field_scripts.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// New normal appearances for every widget of a Text, Combo or List field
// showing `values` (through a custom format script when the field has one
// and a single value is shown); /AS goes, the undrawn marker follows the
// appearance, and NeedAppearances is asked for when a character was not
// drawn.
std::expected<void, FormError> update_text_appearances(cos::Document& document,
                                                       const FormField& field,
                                                       std::span<const std::string> values,
                                                       const FieldScriptRunner& runner);

// The field's custom keystroke, then validate script on `value`: the text to
// store, or the refusal. Changes the scripts report for other fields are
// applied on the way.
std::expected<std::string, FormError> run_keystroke_and_validate(cos::Document& document,
                                                                 const FormField& field,
                                                                 std::string_view value,
                                                                 const FieldScriptRunner& runner);

// Applies the changes in order. The field named `source` keeps its value
// (its flags and display still change); unknown names, push buttons and
// signature fields are passed over. Buttons and signatures never take values.
std::expected<void, FormError> set_field_values(cos::Document& document,
                                                std::span<const FieldChange> changes,
                                                std::optional<std::string_view> source);

// set_field_values leaving no field alone, then one recalculation.
std::expected<void, FormError> set_values_and_recalculate(cos::Document& document,
                                                          std::span<const FieldChange> changes,
                                                          const FieldScriptRunner& runner);

}  // namespace ts::forms
