#pragma once
// Reading single properties back out of an XMP packet. Hostile packets are
// kept from the XML reader by a quick scan and searched as text instead.
#include <optional>
#include <string>
#include <string_view>

namespace ts::preflight {

inline constexpr std::size_t kXmpNodeLimit = 100'000;

// The first attribute or element with text named `local_name` in
// `namespace_uri`, trimmed. A packet the reader refuses is searched as text
// for the PDF/A and PDF/UA identification only.
std::optional<std::string> xmp_property(std::string_view xmp, std::string_view namespace_uri,
                                        std::string_view local_name);

// A plain text search for `qualified_name` ("prefix:local") as an attribute
// or an element (its first rdf:li when it has one), unescaped.
std::optional<std::string> find_xmp_text(std::string_view xmp, std::string_view qualified_name);

// The five predefined entities; numeric references stay as written.
std::string unescape_xmp_text(std::string_view text);

}  // namespace ts::preflight
