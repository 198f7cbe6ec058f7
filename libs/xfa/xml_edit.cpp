/*
 * Helpers for changing XML as text, by byte offsets, without writing the whole tree anew. Some
 * make pieces that can be put into XML, such as escaped text, element names and a new packet;
 * others find a start tag's name or end within a given range. fill_empty_element joins the latter
 * to describe a change as a TextEdit, which the caller applies. Offsets that split a UTF-8
 * character are refused before text is cut there.
 */
#include "xfa/xml_edit.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxFieldWarnings = 20;
constexpr std::size_t kLabelsPerWarning = 4;
constexpr std::string_view kEllipsis = "\u2026";

// The characters of an unprefixed XML name (NCName), first and later.
bool is_name_start_char(char32_t c) {
    // The gaps are deliberate in XML: 0xD7 and 0xF7 are the times and division signs. The colon is
    // left out as it separates a prefix.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_char(char32_t c) {
    return is_name_start_char(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Tab, LF and CR (0x09, 0x0A, 0x0D) are not in these ranges and so are kept.
bool is_dropped_char(char32_t c) {
    return (c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) ||
           (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

// Counts the labels in a warning: "m: A, B" has one separator, hence two pieces.
std::size_t count_pieces(std::string_view text) {
    std::size_t pieces = 1;
    for (std::size_t at = text.find(", "); at != std::string_view::npos;
         at = text.find(", ", at + 2)) {
        ++pieces;
    }
    return pieces;
}

}  // namespace

// Gives the start tag alone; the caller adds the end tag. Declaring both prefixes here lets a
// fragment that uses them parse by itself.
std::string wrapper_start_tag() {
    return fmt::format("<tessolan-wrap xmlns:xfa=\"{}\" xmlns:xdp=\"{}\">", kXfaDataNamespace,
                       kXdpNamespace);
}

// The content goes in as it is, so it must already be markup with its text escaped.
std::string new_datasets_packet(std::string_view content) {
    return fmt::format("<xfa:datasets xmlns:xfa=\"{}\"><xfa:data>{}</xfa:data></xfa:datasets>",
                       kXfaDataNamespace, content);
}

// The end of the text counts as a boundary, anything past it does not. Bytes of the form 10xxxxxx
// continue a character: in "é" (C3 A9) offset 1 is refused.
bool is_utf8_boundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return at == text.size();
    return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

EscapedText xml_escape_text(std::string_view text) {
    EscapedText out;
    out.text.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        const char32_t c = base::next_code_point(text, at);
        switch (c) {
            case '&':
                out.text += "&amp;";
                break;
            case '<':
                out.text += "&lt;";
                break;
            case '>':
                out.text += "&gt;";
                break;
            case '"':
                out.text += "&quot;";
                break;
            // An XML parser turns a bare CR into LF; as a character reference it survives.
            case '\r':
                out.text += "&#xD;";
                break;
            default:
                if (is_dropped_char(c)) {
                    // Tells the caller that the result lacks something of the input.
                    out.dropped = true;
                } else if (c == base::kReplacementChar &&
                           text.substr(from, at - from) != "\xEF\xBF\xBD") {
                    // Bytes that are no UTF-8 become the replacement character.
                    base::append_utf8(out.text, c);
                } else {
                    out.text += text.substr(from, at - from);
                }
        }
    }
    return out;
}

// "1a" becomes "_1a": a digit may not start a name but is fine later, so "_" goes before it. A
// character allowed nowhere is replaced as well, so " a" becomes "__a".
std::string xml_element_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t at = 0;
    bool first = true;
    while (at < name.size()) {
        const std::size_t from = at;
        const char32_t c = base::next_code_point(name, at);
        const bool invalid_bytes =
            c == base::kReplacementChar && name.substr(from, at - from) != "\xEF\xBF\xBD";
        if (first && (invalid_bytes || !is_name_start_char(c))) out += '_';
        first = false;
        if (invalid_bytes || !is_name_char(c)) {
            out += '_';
        } else {
            out += name.substr(from, at - from);
        }
    }
    if (out.empty()) out.push_back('_');
    return out;
}

// Expects start at the "<", which is not checked. The name is returned with its prefix, and a
// range that ends before white space, "/" or ">" gives nullopt.
std::optional<std::string> start_tag_name(std::string_view text, std::size_t start,
                                          std::size_t end) {
    if (end > text.size() || start + 1 >= end) return std::nullopt;
    if (!is_utf8_boundary(text, start + 1) || !is_utf8_boundary(text, end)) return std::nullopt;
    std::size_t at = start + 1;
    while (at < end) {
        std::size_t next = at;
        const char32_t c = base::next_code_point(text, next);
        if (base::is_white_space(c) || c == '/' || c == '>') {
            // Nothing stands between "<" and the delimiter, as in an end tag "</a>".
            if (at == start + 1) return std::nullopt;
            return std::string(text.substr(start + 1, at - start - 1));
        }
        at = next;
    }
    return std::nullopt;
}

std::optional<std::size_t> start_tag_end(std::string_view text, std::size_t start,
                                         std::size_t end) {
    end = std::min(end, text.size());
    // A ">" inside a quoted attribute value is legal and must not end the tag: in <a b="x>y"> the
    // result is 10, not 7. Going byte by byte works, as these ASCII signs never occur inside a
    // multi-byte character.
    char quote = 0;
    for (std::size_t at = start; at < end; ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return std::nullopt;
}

std::optional<TextEdit> fill_empty_element(std::string_view text, std::size_t start,
                                           std::size_t end, std::string_view content) {
    const std::optional<std::size_t> close = start_tag_end(text, start, end);
    if (!close) return std::nullopt;
    // In <a/> at 0 to 4 the ">" is at 3, so bytes 2 to 4 are replaced by ">", the content and
    // "</a>".
    if (*close + 1 == end && *close > 0 && text[*close - 1] == '/') {
        const std::optional<std::string> name = start_tag_name(text, start, end);
        if (!name) return std::nullopt;
        return TextEdit{fmt::format(">{}</{}>", content, *name), *close - 1, end};
    }
    if (!is_utf8_boundary(text, start) || !is_utf8_boundary(text, end)) return std::nullopt;
    const std::size_t end_tag = text.substr(start, end - start).rfind("</");
    if (end_tag == std::string_view::npos) return std::nullopt;
    // An empty range makes this a pure insertion, right before the end tag: at 3 in <a></a>.
    return TextEdit{std::string(content), start + end_tag, start + end_tag};
}

std::optional<std::string> xfa_data_prefix(XmlNode node) {
    if (!node.is_element()) return std::nullopt;
    for (const XmlNamespace& declared : node.namespaces_in_scope()) {
        if (declared.uri != kXfaDataNamespace) continue;
        // A default namespace has no prefix to return.
        if (declared.prefix.empty()) return std::nullopt;
        return std::string(declared.prefix);
    }
    return std::nullopt;
}

void add_field_warning(std::vector<std::string>& warnings, std::string_view message,
                       std::string_view label) {
    for (std::string& warning : warnings) {
        if (!warning.starts_with(message)) continue;
        // Four labels are listed, the fifth adds the ellipsis, and later ones change nothing.
        if (count_pieces(warning) < kLabelsPerWarning) {
            warning += ", ";
            warning += label;
        } else if (!warning.ends_with(kEllipsis)) {
            warning += ", ";
            warning += kEllipsis;
        }
        return;
    }
    // The cap of 20 stops new messages only; the loop above still extends those already present.
    if (warnings.size() >= kMaxFieldWarnings) return;
    warnings.push_back(fmt::format("{}: {}", message, label));
}

}  // namespace ts::xfa
