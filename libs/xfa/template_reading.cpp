/*
 * Reads the basic pieces of template content: child elements, attributes, joined text, and numbers
 * with or without units. Lookups return an empty node or nullopt when nothing matches, and the
 * number parsers return nullopt for text they can't read in full, so a caller can apply its own
 * default. The functions keep no state; measurement_attribute simply chains attribute_value and
 * parse_measurement.
 */
#include "xfa/template_reading.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/white_space.hpp"

namespace ts::xfa {

XmlNode child_element(XmlNode element, std::string_view local_name) {
    for (XmlNode child : children_of(element)) {
        if (child.is_element() && child.local_name() == local_name) return child;
    }
    return {};
}

// An attribute that is present but empty gives an empty view, not nullopt. The value is returned
// untrimmed.
std::optional<std::string_view> attribute_value(XmlNode element, std::string_view local_name) {
    if (!element.is_element()) return std::nullopt;
    for (const XmlAttribute& attribute : element.attributes()) {
        if (attribute.namespace_uri.empty() && attribute.local_name == local_name) {
            return attribute.value;
        }
    }
    return std::nullopt;
}

std::string element_text(XmlNode element) {
    std::string text;
    if (!element) return text;
    const XmlNode end = element.after_subtree();
    // The end node is null when nothing follows the subtree, so the walk also stops at the end of
    // the document.
    for (XmlNode node = element.next_in_document(); node && node != end;
         node = node.next_in_document()) {
        if (!node.is_text()) continue;
        const std::string_view piece = node.text();
        if (text.size() + piece.size() <= kElementTextLimit) {
            text += piece;
            continue;
        }
        // Cut after the last character that begins before the limit.
        std::size_t keep = kElementTextLimit - text.size();
        // Bytes of the form 10xxxxxx continue a UTF-8 character. With 1,048,575 bytes held and a
        // two-byte character next, keep grows from 1 to 2, so the result can pass the limit by a
        // few bytes.
        while (keep < piece.size() && (static_cast<unsigned char>(piece[keep]) & 0xC0) == 0x80) {
            ++keep;
        }
        text += piece.substr(0, keep);
        break;
    }
    return text;
}

std::string_view trimmed(std::string_view text) { return base::trim_white_space(text); }

std::optional<double> parse_measurement(std::string_view text) {
    text = trimmed(text);
    // The number ends at the first letter or percent sign, so "1e2pt" splits into "1" and "e2pt"
    // and fails on the unit instead of being read as an exponent.
    const auto unit_at = std::ranges::find_if(
        text, [](char c) { return c == '%' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    const std::string_view number = trimmed(text.substr(0, unit_at - text.begin()));
    const std::string_view unit = trimmed(text.substr(unit_at - text.begin()));
    // Sign, digits and one decimal point only.
    std::string_view digits = number;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.empty() || digits == "." ||
        !std::ranges::all_of(digits, [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) ||
        std::ranges::count(digits, '.') > 1) {
        return std::nullopt;
    }
    double value = 0;
    // std::from_chars accepts a minus but no plus, so the plus is removed. The digit check above
    // guarantees that number is not empty.
    const std::string_view parsed = number[0] == '+' ? number.substr(1) : number;
    const auto [end, fault] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value,
                                              std::chars_format::fixed);
    if (fault != std::errc() || end != parsed.data() + parsed.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    double factor = 1;
    if (unit.empty() || unit == "pt") {
        factor = 1;
    } else if (unit == "mm") {
        // An inch is 25.4 mm or 72 points, so 5mm is about 14.17 points.
        factor = 72.0 / 25.4;
    } else if (unit == "cm") {
        factor = 720.0 / 25.4;
    } else if (unit == "in") {
        factor = 72;
    } else if (unit == "px") {
        factor = 0.75;
    } else if (unit == "pc") {
        factor = 12;
    } else {
        return std::nullopt;
    }
    // Clamping follows the conversion: 2000in is 144,000 points and becomes 100,000.
    return std::clamp(value * factor, -100000.0, 100000.0);
}

std::optional<double> measurement_attribute(XmlNode element, std::string_view local_name) {
    const std::optional<std::string_view> value = attribute_value(element, local_name);
    return value ? parse_measurement(*value) : std::nullopt;
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this check "+-5" would be read as -5, since std::from_chars takes the minus
        // itself.
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty() || text == "-") return std::nullopt;
    std::int64_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value past 64 bits, such as 18446744073709551616, gives nullopt; it neither wraps nor
    // clamps.
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace ts::xfa
