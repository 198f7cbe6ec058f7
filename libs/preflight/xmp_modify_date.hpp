#pragma once
// Keeping a PDF/A file's xmp:ModifyDate equal to the /ModDate that every
// save writes into its document information.
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace ts::preflight {

// The packet with xmp:ModifyDate set to `date` (XMP form): an element's text
// or an attribute's value replaced; when there is none, a line added first
// in the first rdf:Description that declares the XMP namespace, else a
// description of its own before </rdf:RDF>. None without such a place.
std::optional<std::string> with_xmp_modify_date(std::string_view packet, std::string_view date);

// When the catalog's metadata stream identifies the file as PDF/A, its
// packet gets the XMP form of `pdf_date` as xmp:ModifyDate, unencoded.
// True when the document changed.
bool set_xmp_modify_date(cos::Document& document, std::string_view pdf_date);

}  // namespace ts::preflight
