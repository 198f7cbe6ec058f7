/*
 * Measures raw XML with a byte scan and lets pugixml build a tree only when the scan's node count
 * fits the caller's limit. read_form_data_xml runs the path of count, parse and doctype refusal;
 * parse_form_data_xml reduces its outcome to a pointer. Neither calls check_xml_nesting, so a
 * caller that needs the depth bound runs it as well. The name and attribute helpers return views
 * into the document, which must outlive them.
 */
#include "xfdf/xml_reader.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ts::xfdf {
namespace {

bool xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

// An element with one attribute, holding an empty element and a run of text, gives deepest 2,
// nodes 3 and attributes 1. Unterminated markup ends the scan with the counts reached so far.
MarkupShape markup_shape(std::string_view text) {
    MarkupShape shape;
    std::size_t depth = 0;
    std::size_t i = 0;
    const auto skip_past = [&](std::size_t from, std::string_view end) {
        const std::size_t found = text.find(end, from);
        i = found == std::string_view::npos ? text.size() : found + end.size();
        return found != std::string_view::npos;
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            const std::size_t next = std::min(text.find('<', i), text.size());
            // Text outside the root element is not counted. Whitespace alone inside an element is,
            // because the parser is told to keep it.
            if (depth > 0) ++shape.nodes;
            i = next;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            // The search starts behind the opener, so the opener's own dashes cannot serve as part
            // of the terminator.
            if (!skip_past(i + 4, "-->")) break;
        } else if (rest.starts_with("<![CDATA[")) {
            ++shape.nodes;
            if (!skip_past(i + 9, "]]>")) break;
        } else if (rest.starts_with("<?")) {
            if (!skip_past(i + 2, "?>")) break;
        } else if (rest.starts_with("<!")) {
            ++shape.nodes;
            if (!skip_past(i + 2, ">")) break;
        } else if (rest.starts_with("</")) {
            // A stray closing tag at depth 0 must not wrap the unsigned counter.
            if (depth > 0) --depth;
            if (!skip_past(i + 2, ">")) break;
        } else {
            shape.deepest = std::max(shape.deepest, depth + 1);
            ++shape.nodes;
            std::size_t in_tag = 0;
            char quote = 0;
            char last = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                // Inside quotes '>', '=' and '/' are plain characters, and only the same quote
                // character ends the value.
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                } else {
                    if (c == '=') ++in_tag;
                    if (!xml_space(c)) last = c;
                }
            }
            shape.attributes += in_tag;
            shape.most_attributes_in_a_tag = std::max(shape.most_attributes_in_a_tag, in_tag);
            // The last non-space character outside quotes decides: a slash marks an empty element,
            // which leaves the depth unchanged.
            if (last != '/') ++depth;
            if (j >= text.size()) break;
            i = j + 1;
        }
    }
    return shape;
}

FormDataResult<void> check_xml_nesting(std::string_view text) {
    const std::size_t deepest = markup_shape(text).deepest;
    if (deepest > kXmlNestingLimit) {
        return std::unexpected(FormDataError::Unreadable{
            fmt::format("the file nests XML elements {} deep, past the {} the reader accepts",
                        deepest, kXmlNestingLimit)});
    }
    return {};
}

FormDataResult<std::unique_ptr<pugi::xml_document>> read_form_data_xml(std::string_view text,
                                                                       std::size_t node_limit) {
    auto refused = [](std::string detail) {
        return std::unexpected(FormDataError::Unreadable{std::move(detail)});
    };
    // Counted before parsing: pugixml itself has no cap on the nodes it makes.
    if (markup_shape(text).nodes > node_limit) {
        return refused(fmt::format("the XML holds more than {} nodes", node_limit));
    }
    auto document = std::make_unique<pugi::xml_document>();
    // parse_doctype keeps the declaration as a node. Without it pugixml would skip the declaration
    // and the loop below would have nothing to refuse.
    const unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
    if (const auto parsed =
            document->load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
        !parsed) {
        return refused(fmt::format("{} at byte {}", parsed.description(), parsed.offset));
    }
    for (const pugi::xml_node& child : document->children()) {
        if (child.type() == pugi::node_doctype) {
            return refused("document type declarations are not accepted");
        }
    }
    return document;
}

std::unique_ptr<pugi::xml_document> parse_form_data_xml(std::string_view text,
                                                        std::size_t node_limit) {
    auto document = read_form_data_xml(text, node_limit);
    return document ? std::move(*document) : nullptr;
}

std::string_view local_name(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A prefixed attribute does not match its bare name. An empty value comes back as an empty view,
// distinct from nullopt.
std::optional<std::string_view> plain_attribute(const pugi::xml_node& node, std::string_view name) {
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (std::string_view(attribute.name()) == name) return attribute.value();
    }
    return std::nullopt;
}

// Text inside nested elements is left out: x, an element holding y, then z gives "xz".
std::string element_text(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

}  // namespace ts::xfdf
