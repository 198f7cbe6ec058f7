#pragma once
// Rewriting the normal appearance of a named field's widgets from the
// field's current state, whatever its kind.
#include <cstddef>
#include <expected>
#include <optional>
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

}  // namespace ts::forms
