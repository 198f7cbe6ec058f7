#pragma once
// XMP metadata edited as text: a property is read, replaced, removed or added
// by linear scans, and every other byte of the packet stays as it was.
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace ts::organize {

enum class XmpForm { LanguageAlternative, OrderedArray, Simple };

enum class TrappedState { True, False, Unknown };

inline constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kXmpBasicNamespace = "http://ns.adobe.com/xap/1.0/";
inline constexpr std::string_view kPdfSchemaNamespace = "http://ns.adobe.com/pdf/1.3/";
inline constexpr std::string_view kPdfxIdNamespace = "http://www.npes.org/pdfx/ns/id/";
inline constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// Packets larger than this are left as they are.
inline constexpr std::size_t kMaxXmpPacket = 16 * 1024 * 1024;

// Safe for XML content and double-quoted attributes; characters XML cannot
// carry are dropped. The apostrophe is left alone.
std::string xml_escape(std::string_view text);

// A simple property written as an attribute or an element; none when empty.
std::optional<std::string> xmp_simple_value(std::string_view packet, std::string_view name);

// The packet with the property set to `value`, or removed when `value` is
// empty; none when the packet is to stay as it is.
std::optional<std::string> update_xmp_property(std::string_view packet, std::string_view name,
                                               std::string_view namespace_uri, XmpForm form,
                                               std::string_view value);

// Brings the metadata stream in step with one information entry (Title,
// Author, Subject, Creator, Keywords, Producer). Never fails: a missing,
// unreadable, oversized or non-UTF-8 stream is left as it is.
void sync_info_to_xmp(cos::Document& document, std::string_view key, std::string_view value);

// A new packet for a document that gets PDF/X identification.
std::string build_xmp_packet(std::string_view title, std::optional<TrappedState> trapped,
                             std::string_view pdfx_version,
                             std::optional<std::string_view> pdfx_conformance);

}  // namespace ts::organize
