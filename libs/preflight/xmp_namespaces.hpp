#pragma once
// Namespace URIs of the XMP that the PDF/A identification is written in.
#include <string_view>

namespace ts::preflight {

inline constexpr std::string_view kXmpMetaNs = "adobe:ns:meta/";
inline constexpr std::string_view kRdfNs = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kDublinCoreNs = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kPdfNs = "http://ns.adobe.com/pdf/1.3/";
inline constexpr std::string_view kXmpBasicNs = "http://ns.adobe.com/xap/1.0/";
inline constexpr std::string_view kPdfaIdNs = "http://www.aiim.org/pdfa/ns/id/";
inline constexpr std::string_view kPdfuaIdNs = "http://www.aiim.org/pdfua/ns/id/";

}  // namespace ts::preflight
