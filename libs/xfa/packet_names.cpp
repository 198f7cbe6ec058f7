#include "xfa/packet_names.hpp"

#include <algorithm>
#include <pugixml.hpp>

#include "cos/stream.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kPacketLimit = 67'108'864;
constexpr std::size_t kMaxDepth = 1024;
constexpr std::size_t kMaxNodes = 1'000'000;
constexpr std::size_t kMaxNames = 32;

std::string local_name(const char* name) {
    const std::string_view full(name);
    const std::size_t colon = full.rfind(':');
    return std::string(colon == std::string_view::npos ? full : full.substr(colon + 1));
}

// Whether the parsed tree stays within the node limit; walked without
// recursion, stopping as soon as the limit is passed.
bool within_node_limit(const pugi::xml_document& xml) {
    std::size_t count = 0;
    std::vector<pugi::xml_node> stack{xml};
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node != xml && ++count > kMaxNodes) return false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            stack.push_back(child);
        }
    }
    return true;
}

std::vector<std::string> names_in_text(std::string_view text) {
    if (xml_nesting_depth(text) > kMaxDepth) return {};
    // Every element stands behind a "<": more of them than the node limit
    // cannot parse within it, so such texts are not handed to the parser.
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '<')) > 2 * kMaxNodes) {
        return {};
    }
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed || !within_node_limit(xml)) return {};
    for (pugi::xml_node node = xml.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) return {};
    }
    const pugi::xml_node root = xml.document_element();
    if (!root) return {};
    if (local_name(root.name()) != "xdp") return {local_name(root.name())};
    std::vector<std::string> names;
    for (pugi::xml_node child = root.first_child(); child && names.size() < kMaxNames;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_element) names.push_back(local_name(child.name()));
    }
    return names;
}

std::vector<std::string> names_in_stream(const cos::Stream& stream) {
    std::string text;
    if (auto bytes = cos::decode_stream(stream, kPacketLimit)) {
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (std::optional<XfaText> decoded = decode_xfa_text(view)) text = std::move(decoded->text);
    }
    std::vector<std::string> names = names_in_text(text);
    if (names.empty()) names.push_back("xdp");
    return names;
}

}  // namespace

XfaPacketObjects xfa_packet_objects(const cos::Document& document, const cos::Object& entry) {
    XfaPacketObjects found;
    const cos::SharedObject value = cos::resolve_object(document, entry);
    if (const cos::Stream* stream = value->as_stream()) {
        if (const cos::Reference* ref = entry.as_ref()) found.objects.push_back(*ref);
        found.names = names_in_stream(*stream);
    } else if (const cos::Array* items = value->as_array()) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            const cos::Object& item = (*items)[i];
            if (const cos::PdfString* name = item.as_string()) {
                found.names.push_back(cos::decode_text_string(name->bytes));
                if (i + 1 == items->size()) break;
                ++i;
            }
            if (const cos::Reference* ref = (*items)[i].as_ref()) found.objects.push_back(*ref);
        }
    }
    return found;
}

}  // namespace ts::xfa
