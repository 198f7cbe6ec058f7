#pragma once
// A service the XFA writers share: an AcroForm dictionary that the catalog
// holds directly stored back into the catalog.
#include <expected>

#include "cos/document.hpp"

namespace ts::xfa {

// Fails only when the catalog is neither a dictionary nor a stream.
std::expected<void, cos::PdfError> store_acroform_in_catalog(cos::Document& document,
                                                             cos::Reference catalog,
                                                             cos::Dictionary acroform);

}  // namespace ts::xfa
