#pragma once
// Writing one set of property changes into a named field: checks first, then
// the field dictionary, every widget's look, single widgets' rectangle,
// rotation and caption, a redraw, and a recalculation when the calculation
// changed.
#include <expected>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_property_changes.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The field's full name afterwards. A failure can leave earlier writes in
// the document: callers run it on a copy they drop on failure.
std::expected<std::string, FormError> apply_field_properties(cos::Document& document,
                                                             std::string_view full_name,
                                                             const FieldPropertyChanges& changes);

}  // namespace ts::forms
