#pragma once
// Setting one field's value: what its kind can hold, the entry checks of its
// format, range and scripts, the stored /V (/I and /TI for choices) and the
// widgets' appearances.
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/field_scripts.hpp"
#include "forms/field_value.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The field must come from the document's current field list. A refusal
// leaves the document as it was.
std::expected<void, FormError> set_field_value(cos::Document& document, const FormField& field,
                                               const FieldValue& value,
                                               const FieldScriptRunner& runner);

// The on state that `text` selects: a widget's on state equal to it, else
// (when options and widgets pair up) the widget whose option exports it.
std::optional<std::string> find_widget_state(const FormField& field, std::string_view text);

// (current top index, top index keeping the selection in view) of a list
// box widget with a list layout.
std::pair<std::size_t, std::size_t> selected_list_top_index(const FieldWidget& widget,
                                                            std::size_t option_count,
                                                            std::span<const std::size_t> selected);

}  // namespace ts::forms
