#pragma once
// The field that the operations on one field by name work on.
#include <expected>
#include <string_view>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The first field read whose full name equals `full_name` byte for byte;
// NoSuchField otherwise.
std::expected<FormField, FormError> field_named(const cos::Document& document,
                                                std::string_view full_name);

}  // namespace ts::forms
