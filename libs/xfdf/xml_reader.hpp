#pragma once
// XML parsing for form data: pugixml with document type declarations refused
// and the number of nodes bounded before any tree is built.
#include <cstddef>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "xfdf/form_data.hpp"

namespace ts::xfdf {

inline constexpr std::size_t kFormDataXmlNodeLimit = 2'000'000;
inline constexpr std::size_t kXmlNestingLimit = 1024;

// One pass over the markup, which need not be well formed: how deep
// elements nest, how many nodes the parser would make of the text (elements,
// CDATA sections, a document type declaration, and each run of text inside
// an element; comments and processing instructions make none), and the
// attributes ("=" outside quoted values) in all tags and in the fullest one.
struct MarkupShape {
    std::size_t deepest = 0;
    std::size_t nodes = 0;
    std::size_t attributes = 0;
    std::size_t most_attributes_in_a_tag = 0;
};
MarkupShape markup_shape(std::string_view text);

// Passes when no element nests deeper than 1024 levels; a byte scan that
// needs no well-formed XML.
FormDataResult<void> check_xml_nesting(std::string_view text);

// The parsed tree, or none for text that is not well formed, holds a
// document type declaration, or could make more than `node_limit` nodes.
std::unique_ptr<pugi::xml_document> parse_form_data_xml(std::string_view text,
                                                        std::size_t node_limit);

// As parse_form_data_xml, refusing with Unreadable and the reader's reason.
FormDataResult<std::unique_ptr<pugi::xml_document>> read_form_data_xml(std::string_view text,
                                                                       std::size_t node_limit);

// An element's name without its namespace prefix.
std::string_view local_name(const pugi::xml_node& node);

// The value of an attribute by local name among those without a prefix.
std::optional<std::string_view> plain_attribute(const pugi::xml_node& node, std::string_view name);

// The direct text and CDATA children of an element, concatenated.
std::string element_text(const pugi::xml_node& node);

}  // namespace ts::xfdf
