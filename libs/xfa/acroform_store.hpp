#pragma once
// Small services the XFA writers share: an AcroForm dictionary that the
// catalog holds directly stored back into the catalog, and the dictionary of
// a standard-14 font.
#include <expected>
#include <string_view>

#include "cos/document.hpp"

namespace ts::xfa {

// Fails only when the catalog is neither a dictionary nor a stream.
std::expected<void, cos::PdfError> store_acroform_in_catalog(cos::Document& document,
                                                             cos::Reference catalog,
                                                             cos::Dictionary acroform);

// Type, Subtype Type1, BaseFont and WinAnsiEncoding; stores nothing.
cos::Dictionary add_standard_font(std::string_view base_font);

}  // namespace ts::xfa
