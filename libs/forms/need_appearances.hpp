#pragma once
// The AcroForm's /NeedAppearances flag, which asks viewers to rebuild field
// appearances, and the PDF/A declaration that forbids setting it.
#include <expected>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// True only when the AcroForm's /NeedAppearances is the boolean true.
bool need_appearances(const cos::Document& document);

// Whether the catalog's /Metadata mentions "pdfaid:part" in its first 8 MiB.
// The metadata is searched while it is inflated, up to the mark; still,
// decide once per operation.
bool declares_pdfa(const cos::Document& document);

// Sets /NeedAppearances true unless it already is or the document declares
// PDF/A; a document without a form is left alone.
std::expected<void, FormError> set_need_appearances(cos::Document& document);

}  // namespace ts::forms
