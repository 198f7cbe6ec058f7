#include "xfa/datasets.hpp"

#include "xfa/template_reading.hpp"
#include "xfa/xml_reader.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxXmlDepth = 1024;
constexpr std::size_t kMaxDataDepth = 64;

XfaDataNode build_data_node(XmlNode element, std::size_t depth) {
    XfaDataNode node;
    if (!element.is_element()) return node;
    node.name = std::string(element.local_name());
    if (depth < kMaxDataDepth) {
        std::size_t elements = 0;
        for (XmlNode child : children_of(element)) elements += child.is_element();
        node.children.reserve(elements);
    }
    for (XmlNode child : children_of(element)) {
        if (child.is_text()) {
            node.text += child.text();
        } else if (child.is_element()) {
            const XmlNode first = child.first_child();
            if (first.is_text()) node.text += first.text();
            if (depth < kMaxDataDepth) node.children.push_back(build_data_node(child, depth + 1));
        }
    }
    return node;
}

}  // namespace

std::optional<XfaDataNode> parse_xfa_datasets(std::string_view text) {
    if (xml_nesting_depth(text) > kMaxXmlDepth) return std::nullopt;
    const std::expected<XmlDocument, std::string> xml = read_xml(text, kDatasetsNodeLimit);
    if (!xml || !xml->root()) return std::nullopt;
    XmlNode datasets;
    for (XmlNode node = xml->root(); node; node = node.next_in_document()) {
        if (node.is_element() && node.local_name() == "datasets") {
            datasets = node;
            break;
        }
    }
    if (!datasets) return std::nullopt;
    const XmlNode data = child_element(datasets, "data");
    if (!data) return std::nullopt;
    return build_data_node(data, 0);
}

}  // namespace ts::xfa
