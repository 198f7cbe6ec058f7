#pragma once
// Reading a document's AcroForm field tree into the form model. The only
// reader of the tree; it never fails and never changes the document.
#include "cos/document.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

// Field dictionaries nest at most this deep below /Fields.
inline constexpr std::size_t kMaxFieldDepth = 64;

// Every terminal field of /Fields in tree order, then the fields that only
// page widgets reach, with each widget numbered in the document's tab order.
FormFields read_form_fields(const cos::Document& document);

}  // namespace ts::forms
