#pragma once
// The data of an XFA form as a file: an XML data file holding the data
// element (or its one record), or an XDP file holding the datasets packet
// and a pointer at the PDF. Built from the packet's stored text, so the
// data keep their markup, attributes and prefixes.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "xfa/xfa_error.hpp"
#include "xfa/xml_reader.hpp"

namespace ts::xfa {

// The whole file text (UTF-8); `pdf_href` names the PDF in an XDP file.
// Reads only.
std::expected<std::string, XfaError> export_xfa_data(const cos::Document& document, bool xdp,
                                                     std::string_view pdf_href);

// Nothing when the value is no stream or its bytes are no text.
std::expected<std::optional<std::string>, XfaError> read_packet_text(const cos::Document& document,
                                                                     const cos::Object& packet);

// The element's source text with the namespace declarations it inherits
// added to its start tag; nothing when its range cannot be copied.
std::optional<std::string> serialize_element(std::string_view text, XmlNode element);

}  // namespace ts::xfa
