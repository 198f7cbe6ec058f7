#pragma once
// Patching the border and colours of a widget's /MK and /BS: only the parts
// an appearance patch names change, and an entry held as a reference stays
// one.
#include <expected>

#include "cos/document.hpp"
#include "forms/field_property_changes.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Fails with "the widget is not a dictionary" when the patch touches the
// widget and it is neither a dictionary nor a stream.
std::expected<void, FormError> patch_widget_look(cos::Document& document, cos::Reference widget,
                                                 const AppearancePatch& patch);

}  // namespace ts::forms
