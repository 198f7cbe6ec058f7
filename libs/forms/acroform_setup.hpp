#pragma once
// Making sure a document has an indirect AcroForm with /Fields, /DA and the
// standard fonts "Helv", "TiRo" and "Cour" in its default resources.
#include <expected>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// The AcroForm's reference. A direct AcroForm becomes a new indirect object;
// only missing entries are added. Fails with "the document has no form
// fields" without a /Root reference.
std::expected<cos::Reference, FormError> ensure_acroform(cos::Document& document);

}  // namespace ts::forms
