#pragma once
// The small writers of field and widget dictionaries. Each one is an edit of
// one stored object: copied, a few keys changed, stored back under its
// number and generation (replaced keys keep their place, new keys go last).
// A target that is neither a dictionary nor a stream fails with the
// not-a-dictionary error and nothing is stored.
#include <array>
#include <cstdint>
#include <expected>
#include <string_view>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

using WriteResult = std::expected<void, FormError>;

// A text as a text string object.
cos::Object text_string_value(std::string_view text);

// Sets `key` to a string in memory: in place when the key exists, else last.
void dict_set_string(cos::Dictionary& dict, std::string_view key, std::string_view bytes,
                     bool hex = false);

// /AA set to `actions`, removed when it is empty.
WriteResult set_additional_actions(cos::Document& document, cos::Reference field,
                                   cos::Dictionary actions);
// /Rect as four reals in the given order.
WriteResult set_widget_rect(cos::Document& document, cos::Reference widget,
                            const std::array<double, 4>& rect);
// /DA as a literal string, only when the widget already has /DA.
WriteResult update_widget_default_appearance(cos::Document& document, cos::Reference widget,
                                             std::string_view da);
// /MK set to `mk`, removed when it is empty.
WriteResult write_mk(cos::Document& document, cos::Reference widget, cos::Dictionary mk);
// /MK set to `mk`, also when it is empty.
WriteResult set_mk(cos::Document& document, cos::Reference widget, cos::Dictionary mk);
// /T as a text string.
WriteResult set_partial_name(cos::Document& document, cos::Reference field, std::string_view name);
// /AP of the widget under `widget` (generation 0).
WriteResult set_appearance_dictionary(cos::Document& document, std::uint32_t widget,
                                      cos::Dictionary appearance);
// The AcroForm's /CO set to `order`, removed when it is empty.
WriteResult set_calculation_order(cos::Document& document, cos::Reference acroform,
                                  cos::Array order);
// /V as a text string, removed for an empty text; /RV always removed.
WriteResult set_text_value(cos::Document& document, cos::Reference field, std::string_view text);
// /DA as a literal string.
WriteResult set_default_appearance(cos::Document& document, cos::Reference object,
                                   std::string_view da);
// /Parent of the widget under `widget` (generation 0).
WriteResult set_parent_reference(cos::Document& document, std::uint32_t widget,
                                 cos::Reference parent);

}  // namespace ts::forms
