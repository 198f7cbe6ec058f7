#pragma once
// Rewriting the six trigger actions of every widget of a field.
#include <expected>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_action.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// For each trigger the first pair naming it decides: `Other` keeps the
// widget's current action, another action becomes a new object of its own
// for every widget (MouseUp in /A, dropping /AA /U; the rest in /AA), and a
// trigger without a pair loses its action.
std::expected<void, FormError> write_widget_actions(cos::Document& document,
                                                    std::string_view full_name,
                                                    std::span<const TriggeredAction> actions);

}  // namespace ts::forms
