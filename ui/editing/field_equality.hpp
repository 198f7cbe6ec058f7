#pragma once
// Member-by-member equality of form-field records, by which the edit applier
// finds the fields an edit changed: numbers compare numerically (a NaN never
// equals anything), texts byte for byte, lists in order.
#include <optional>
#include <span>

#include "forms/field_model.hpp"

namespace ts::ui {

bool widgets_equal(std::span<const forms::FieldWidget> a, std::span<const forms::FieldWidget> b);
bool options_equal(std::span<const forms::FieldOption> a, std::span<const forms::FieldOption> b);
bool actions_equal(const forms::FieldActions& a, const forms::FieldActions& b);
// A push button's action, of its ten kinds (or none).
bool tagged_attribute_equal(const std::optional<forms::ButtonAction>& a,
                            const std::optional<forms::ButtonAction>& b);
// The whole record, widgets included.
bool fields_equal(const forms::FormField& a, const forms::FormField& b);

}  // namespace ts::ui
