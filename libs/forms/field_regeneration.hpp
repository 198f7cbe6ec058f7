#pragma once
// Rewriting the normal appearance of a named field's widgets from the
// field's current state, whatever its kind.
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Every widget of the field, or only the one at `widget_index` (a position
// past the end does nothing). NeedAppearances is asked for once, at the end,
// when a widget could not draw a character.
std::expected<void, FormError> regenerate_field_appearance(
    cos::Document& document, std::string_view name,
    std::optional<std::size_t> widget_index = std::nullopt);

// The same for a field of a form model already read, so that callers
// regenerating many fields read the form once.
std::expected<void, FormError> regenerate_field_appearance(
    cos::Document& document, const FormField& field,
    std::optional<std::size_t> widget_index = std::nullopt);

// Every widget of many fields of one form model, as one operation: the
// NeedAppearances flag (and the PDF/A test behind it) is decided once, after
// the last field. Stops at the first field that fails.
std::expected<void, FormError> regenerate_field_appearances(cos::Document& document,
                                                            std::span<const FormField> fields);

}  // namespace ts::forms
