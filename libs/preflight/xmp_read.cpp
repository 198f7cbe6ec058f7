/*
 * Looks up one property in an XMP packet by namespace URI and local name. xmp_property turns away
 * packets over the size limit, then hands those that pass fit_for_parsing to the XML reader and
 * walks the tree in parsed_property, which keeps a Scope of namespace declarations in step with
 * its position. When the scan or the reader refuses the packet, identification_by_text searches
 * the raw text instead. A packet that parses but lacks the property gives nothing, without a text
 * search.
 */
#include "preflight/xmp_read.hpp"

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/xml_text.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_text.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::preflight {
namespace {

constexpr std::size_t kScanDepthLimit = 1024;
constexpr std::size_t kAttributesPerTag = 128;
constexpr std::size_t kAttributesInText = 4096;
constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";

// False when elements nest too deep or tags carry attribute floods, which
// would make the parse costly.
bool fit_for_parsing(std::string_view text) {
    const xfdf::MarkupShape shape = xfdf::markup_shape(text);
    // The limits are inclusive: a depth of 1024 still goes to the reader, 1025 does not.
    return shape.deepest <= kScanDepthLimit &&
           shape.most_attributes_in_a_tag <= kAttributesPerTag &&
           shape.attributes <= kAttributesInText;
}

// Prefix to namespace URI, innermost declaration last.
using Scope = std::vector<std::pair<std::string_view, std::string_view>>;

// Searching from the back lets an inner declaration win over an outer one of the same prefix. An
// empty prefix finds the default namespace, and an undeclared prefix gives nothing, which equals
// no URI.
std::optional<std::string_view> namespace_of(const Scope& scope, std::string_view prefix) {
    if (prefix == "xml") return kXmlNs;
    for (auto it = scope.rbegin(); it != scope.rend(); ++it) {
        if (it->first == prefix) return it->second;
    }
    return std::nullopt;
}

struct SplitName {
    std::string_view prefix;
    std::string_view local;
};

// "id:part" gives "id" and "part". A name without a colon gets an empty prefix.
SplitName split_name(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

// The stored views point into the parsed document, so a scope must not outlive it.
void declare_namespaces(const pugi::xml_node& element, Scope& scope) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        if (name == "xmlns") {
            scope.emplace_back(std::string_view{}, attribute.value());
        } else if (name.starts_with("xmlns:")) {
            // Six is the length of "xmlns:", so xmlns:p='urn:p' is stored as "p" and "urn:p".
            scope.emplace_back(name.substr(6), attribute.value());
        }
    }
}

// The match on one element: an attribute first, then the element's own text.
std::optional<std::string> element_match(const pugi::xml_node& element, const Scope& scope,
                                         std::string_view uri, std::string_view local) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const SplitName name = split_name(attribute.name());
        // Attributes without a prefix are in no namespace.
        if (name.prefix.empty() || name.prefix == "xmlns" || name.local != local) continue;
        if (namespace_of(scope, name.prefix) == uri) {
            return std::string(trim_ascii_space(attribute.value()));
        }
    }
    const SplitName name = split_name(element.name());
    if (name.local != local || namespace_of(scope, name.prefix) != uri) return std::nullopt;
    const pugi::xml_node first = element.first_child();
    // An empty element has a null first child, whose type is neither of these, so the walk goes on
    // to later elements. An element that starts with a child element is passed over in the same
    // way.
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return std::nullopt;
    return std::string(trim_ascii_space(first.value()));
}

// Document order without recursion: the scan bounds the depth, but the walk
// need not rely on it.
std::optional<std::string> parsed_property(const pugi::xml_document& document, std::string_view uri,
                                           std::string_view local) {
    Scope scope;
    std::vector<std::size_t> marks;  // scope size outside each open element
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            // Taken before the element's own declarations are added, so that resizing to it drops
            // exactly those.
            const std::size_t mark = scope.size();
            declare_namespaces(node, scope);
            if (std::optional<std::string> found = element_match(node, scope, uri, local)) {
                return found;
            }
            // A mark is pushed only when the children are entered, so it pairs with one later
            // climb back to this element. A childless element drops its declarations at once.
            if (node.first_child()) {
                marks.push_back(mark);
                node = node.first_child();
                continue;
            }
            scope.resize(mark);
        }
        // Climbs to the nearest node with a next sibling, dropping the declarations of each
        // element it returns to, since siblings must not see them. In <r><a/><b/></r> the walk
        // goes from b to r, then to the document node and on to a null node, which ends the outer
        // loop.
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node.type() == pugi::node_element && !marks.empty()) {
                scope.resize(marks.back());
                marks.pop_back();
            }
        }
        if (node) node = node.next_sibling();
    }
    return std::nullopt;
}

// A text search cannot resolve namespaces, so each identification URI stands for one fixed prefix.
// A packet that binds another prefix to it is not matched here, and other URIs give nothing.
std::optional<std::string> identification_by_text(std::string_view xmp, std::string_view uri,
                                                  std::string_view local) {
    std::string_view prefix;
    if (uri == kPdfaIdNs) {
        prefix = "pdfaid";
    } else if (uri == kPdfuaIdNs) {
        prefix = "pdfuaid";
    } else {
        return std::nullopt;
    }
    std::string name(prefix);
    name += ':';
    name += local;
    return find_xmp_text(xmp, name);
}

}  // namespace

std::optional<std::string> xmp_property(std::string_view xmp, std::string_view namespace_uri,
                                        std::string_view local_name) {
    if (xmp.size() > kXmpPacketLimit) return std::nullopt;
    if (fit_for_parsing(xmp)) {
        if (const auto document = xfdf::parse_form_data_xml(xmp, kXmpNodeLimit)) {
            return parsed_property(*document, namespace_uri, local_name);
        }
    }
    return identification_by_text(xmp, namespace_uri, local_name);
}

std::optional<std::string> find_xmp_text(std::string_view xmp, std::string_view qualified_name) {
    const std::string name(qualified_name);
    // The attribute form is tried before the element form, and double quotes before single ones,
    // whatever their order in the text. A value whose quote never closes ends the search.
    for (const char quote : {'"', '\''}) {
        const std::string marker = name + '=' + quote;
        const std::size_t at = xmp.find(marker);
        if (at == std::string_view::npos) continue;
        const std::size_t start = at + marker.size();
        const std::size_t end = xmp.find(quote, start);
        if (end == std::string_view::npos) return std::nullopt;
        // Attribute values keep their blanks here, so " 3 " stays as it is, while element text is
        // trimmed.
        return unescape_xmp_text(xmp.substr(start, end - start));
    }
    const std::string open = "<" + name + ">";
    const std::size_t start = xmp.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t inner_start = start + open.size();
    const std::size_t end = xmp.find("</" + name + ">", inner_start);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view inner = xmp.substr(inner_start, end - inner_start);
    // Matched without the '>' because attributes such as xml:lang may follow; the end of the start
    // tag is looked up separately.
    const std::size_t item = inner.find("<rdf:li");
    if (item == std::string_view::npos) return unescape_xmp_text(trim_ascii_space(inner));
    const std::size_t item_open = inner.find('>', item);
    if (item_open == std::string_view::npos) return std::nullopt;
    const std::size_t item_end = inner.find("</rdf:li>", item_open + 1);
    if (item_end == std::string_view::npos) return std::nullopt;
    return unescape_xmp_text(
        trim_ascii_space(inner.substr(item_open + 1, item_end - item_open - 1)));
}

std::string unescape_xmp_text(std::string_view text) { return base::xml_unescape(text); }

}  // namespace ts::preflight
