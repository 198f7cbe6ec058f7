#pragma once
// The small readers every reader of template content shares: children by
// local name in any namespace, attributes by local name without a
// namespace, element text, and measurements in points.
#include <optional>
#include <string>
#include <string_view>

#include "xfa/xml_reader.hpp"

namespace ts::xfa {

// Texts of elements are cut at 1 MiB.
inline constexpr std::size_t kElementTextLimit = 1'048'576;

XmlNode child_element(XmlNode element, std::string_view local_name);
std::optional<std::string_view> attribute_value(XmlNode element, std::string_view local_name);
// Every text node of the subtree in document order, joined.
std::string element_text(XmlNode element);
// A number with an optional unit (pt, mm, cm, in, px, pc), in points,
// clamped to plus or minus 100,000.
std::optional<double> parse_measurement(std::string_view text);
std::optional<double> measurement_attribute(XmlNode element, std::string_view local_name);
// Unicode white space off both ends.
std::string_view trimmed(std::string_view text);
// An optional "+" or "-" and decimal digits within 64 bits.
std::optional<std::int64_t> parse_integer(std::string_view text);
// An optional "+" and decimal digits within 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

}  // namespace ts::xfa
