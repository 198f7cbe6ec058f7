#pragma once
// A field's look as the properties dialogs show it, read from its first
// widget. Never fails: what is missing or malformed gives the defaults (no
// colours, width 1, solid, black Helvetica).
#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/field_property_changes.hpp"

namespace ts::forms {

FieldAppearance read_field_properties(const cos::Document& document, const FormField& field);

}  // namespace ts::forms
