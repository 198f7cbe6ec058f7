#pragma once
// Keeping check-box and radio-button widgets in step with their field's
// state, and merging newly built appearances into a widget's /AP.
#include <expected>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Writes the field's /V and each widget's /AS for `state` (nothing: off);
// a widget without a usable appearance for its on state gets a new one.
std::expected<void, FormError> update_widget_appearances(cos::Document& document,
                                                         const FormField& field,
                                                         const std::optional<std::string>& state);

// The widget's /AP with `appearance` merged in: /D and /R keep only the
// states the new /N has, or go when it has none. Nothing is stored.
cos::Dictionary merge_appearance_dictionary(const cos::Document& document,
                                            std::uint32_t widget_number,
                                            const cos::Dictionary& appearance);

// Whether the widget has a drawable normal appearance for `on_state`.
bool has_usable_appearance(const cos::Document& document, cos::Reference widget,
                           std::string_view on_state);

// All four sides finite: a widget elsewhere gets no new appearance.
bool rect_is_finite(const std::array<double, 4>& rect);

}  // namespace ts::forms
