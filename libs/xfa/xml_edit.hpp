#pragma once
// XML as text, for the writers that splice edits into a stored packet:
// escaping, element names, tag names, content put into an element, the
// prefix of the XFA data namespace, and warnings that name fields.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/xml_reader.hpp"

namespace ts::xfa {

inline constexpr std::string_view kXfaDataNamespace = "http://www.xfa.org/schema/xfa-data/1.0/";
inline constexpr std::string_view kXdpNamespace = "http://ns.adobe.com/xdp/";
inline constexpr std::string_view kXdpPdfNamespace = "http://ns.adobe.com/xdp/pdf/";
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// A datasets packet may borrow the xfa and xdp prefixes from the XDP root
// and hold several top-level elements: parsed inside this wrapper.
std::string wrapper_start_tag();
inline constexpr std::string_view kWrapperEndTag = "</tessolan-wrap>";
// "<xfa:datasets xmlns:xfa=…><xfa:data>{content}</xfa:data></xfa:datasets>"
std::string new_datasets_packet(std::string_view content);

// Replaces the bytes [start, end) by `replacement`; start == end inserts.
struct TextEdit {
    std::string replacement;
    std::size_t start = 0;
    std::size_t end = 0;
};

struct EscapedText {
    std::string text;
    bool dropped = false;  // characters XML cannot hold were left out
};

// Safe as character data and as a double-quoted attribute value.
EscapedText xml_escape_text(std::string_view text);

// A valid XML element name without prefix: characters a name may hold
// stay (letters of any script too), others become "_", and "_" goes in
// front of a name that may not start as it does.
std::string xml_element_name(std::string_view name);

// The name after the "<" of the element at [start, end), prefix included.
std::optional<std::string> start_tag_name(std::string_view text, std::size_t start,
                                          std::size_t end);

// Puts `content` after whatever the element at [start, end) holds; an
// empty-element tag gets an end tag.
std::optional<TextEdit> fill_empty_element(std::string_view text, std::size_t start,
                                           std::size_t end, std::string_view content);

// The prefix bound to the XFA data namespace at `node`; nothing when it is
// the default namespace or not in scope.
std::optional<std::string> xfa_data_prefix(XmlNode node);

// One warning per message naming at most four labels, at most 20 warnings.
void add_field_warning(std::vector<std::string>& warnings, std::string_view message,
                       std::string_view label);

// Where the start tag of the element at `start` ends: its first ">"
// outside quoted values, or nothing.
std::optional<std::size_t> start_tag_end(std::string_view text, std::size_t start, std::size_t end);

bool is_utf8_boundary(std::string_view text, std::size_t at);

}  // namespace ts::xfa
