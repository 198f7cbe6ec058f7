#pragma once
// Turning one laid-out XFA field into an AcroForm field with its widget
// (for a radio button: a widget of its group's parent field). No appearance
// is drawn here: the form-field layer draws them all after a layout.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "xfa/layout_model.hpp"
#include "xfa/widget_state.hpp"

namespace ts::xfa {

// Every field gives a widget: the widget's reference. `page` is the object
// number of the page the widget lies on.
cos::Reference build_xfa_widgets(XfaWidgetState& state, const FieldBox& field, double page_height,
                                 std::uint32_t page);

// A form XObject of the size with empty content, added to the document.
cos::Reference add_empty_appearance(cos::Document& document, double width, double height);

// The appearance-state name for an XFA on value; never empty, never "Off".
std::string on_state_name(std::string_view on_value);

// "/Helv 10 Tf 0 0 0 rg" for the field's font, size and colour; the font is
// `font_resource` when given, else the standard font of the field's family.
std::string default_appearance_string(const FieldBox& field,
                                      std::optional<std::string_view> font_resource = {});

// /V or /DV of a field: a text string, or for a multiple selection the
// value's non-empty lines (one line as a text string).
cos::Object field_value_object(bool multiple, std::string_view text);

cos::Dictionary javascript_action(std::string_view script);

}  // namespace ts::xfa
